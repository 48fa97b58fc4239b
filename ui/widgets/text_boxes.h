// The input box (1000) and the result box (1001) of the main dialog.
#pragma once

#include <QPlainTextEdit>
#include <QPoint>

namespace orv {

class PolyphoneHighlighter;

// What both boxes share: plain text of any length, the dialog's context
// menu instead of the edit menu, files dropped on them go to the dialog,
// the dialog's Ctrl+E wins over the editor's end-of-line key, and each turn
// of the mouse wheel scrolls one line more than the usual step.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// Return inserts a line break as usual and then asks the dialog to convert.
class InputBox final : public TextBox {
    Q_OBJECT
  public:
    explicit InputBox(QWidget* parent = nullptr);

  Q_SIGNALS:
    void returnPressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows a result and colours its polyphonic characters on screen only.
// While polyphones are coloured and no mouse button is held in the box,
// moving the mouse over a coloured character reports it (for the tip that
// lists its readings).
class ResultBox final : public TextBox {
    Q_OBJECT
  public:
    explicit ResultBox(QWidget* parent = nullptr);

    PolyphoneHighlighter& highlighter() { return *highlighter_; }

    // Colours the blocks on screen now, and spaces them to the layout's
    // columns when it has any (painting does the same).
    void colourVisibleBlocks();

    // The index in the box's text of the character drawn under `point` (in
    // the viewport's coordinates); -1 when the point is over no character
    // (between lines, right of a line's end, in the margins).
    int characterIndexAt(const QPoint& point) const;

  Q_SIGNALS:
    // `position`: the character's index in the box's text; `globalPos`:
    // where the mouse is.
    void polyphoneHovered(int position, QChar character, QPoint globalPos);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    PolyphoneHighlighter* highlighter_;
};

}  // namespace orv
