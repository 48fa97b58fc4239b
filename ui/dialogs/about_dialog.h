// "关于澜星注式": lines of text scrolling up over a black box.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "dialogs/small_dialogs.h"

namespace orv {

// The scrolling text. A timer on the dialog's thread moves it one pixel up
// every step; painting happens in the widget's own paint events.
class AboutScroller : public QWidget {
  public:
    static constexpr int stepMilliseconds = 30;
    static constexpr int lineHeight = 30;
    static constexpr int maxLines = 50;

    explicit AboutScroller(QWidget* parent = nullptr);

    // The top of the first line, in the widget's pixels.
    int offset() const { return offset_; }
    bool paused() const { return paused_; }
    const QStringList& lines() const { return lines_; }
    const QTimer& timer() const { return timer_; }

    // One step: up by one pixel; once the last line has left at the top the
    // text starts again from below.
    void advance();
    // Left click.
    void togglePause();
    // Right click: the text anew.
    void rebuildLines();
    // Right double click: one line only.
    void showSingleLine(const QString& line);

    // The text of the box: product, version, what it does, credits.
    static QStringList aboutLines();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QTimer timer_;
    QStringList lines_;
    int offset_ = 0;
    bool paused_ = false;
    bool started_ = false;
};

class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent = nullptr);
    AboutScroller* scroller() const { return scroller_; }

  private:
    AboutScroller* scroller_;
};

// Command "关于(&H)..." (also the about button and the help command).
void runAbout(SmallDialogHost& host);

}  // namespace orv
