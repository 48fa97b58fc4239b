// The window that lists the readings of the polyphonic character under the
// mouse in the result box, with the phrases that call for each reading.
//
// Texts are kept as the engine's GBK, one reading line per LF; the window
// shows them, reports the reading clicked, and copies the list on a right
// click. When it shows and how long is decided by its owner
// (ReadingCorrections).
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"

namespace orv {

// The reading lines for `character` (two GBK bytes), joined by LF, replacing
// `lines`: true when there is at least one.
//
// Usual notation: one line per record line of the character's entry in the
// phrase map, its reading formatted for `flags` (tone marks, 注音符号, case,
// ...) and the rest of the line (a space and the phrases) as it stands:
// "háng 银行 行长". 澜星注式 (`altNotation`): one line per line of the
// 澜星注式 reading table that begins with the character, the reading formatted and
// the character after a space: "hong4 行".
bool buildTipText(std::string_view character, const CharDictionary& dictionary, std::uint32_t flags,
                  bool altNotation, std::string& lines);

// What a right click puts on the clipboard: each reading line of `tipText`
// (the character's two bytes, then the lines) trimmed, cut at the first space
// from its twentieth byte on, and followed by a line end.
std::string tipListForClipboard(std::string_view tipText);

// Where the tip goes on `screen` for the mouse at `mouse` (both global) when
// its text needs `text` pixels (at most 250 wide): above the mouse, or below
// the line when there is no room above, pushed left from the right edge and
// right from the left edge; a frame of 8 pixels is added to the width. Never
// beyond the screen.
QRect tipGeometry(const QRect& screen, const QPoint& mouse, QSize text, int fontSize);

class PolyphoneTip final : public QWidget {
    Q_OBJECT
  public:
    // The most a tip's text may take across, without the frame.
    static constexpr int kMaxTextWidth = 250;
    static constexpr int kFrame = 8;

    explicit PolyphoneTip(QWidget* parent);

    // The look: the font ("宋体" at `fontSize` pixels), the colours and the
    // line painted above the readings.
    void setLook(int fontSize, const QColor& background, const QColor& text,
                 const QString& firstLine);

    // Fills the tip with `tipText` (the character's two GBK bytes followed by
    // the reading lines) and places it by the mouse at `globalMouse` on the
    // screen under it. Does not show it.
    void setTip(std::string_view tipText, const QPoint& globalMouse);

    const std::string& tipText() const { return tipText_; }
    // The reading lines as shown (trimmed).
    QStringList readingLines() const;
    // The lines as painted at the tip's width: each reading line whole, or
    // cut between two characters and ended by "…" where it is too wide.
    QStringList shownLines() const;
    // Whether the mouse pointer is on the tip.
    bool pointerInside() const { return pointerInside_; }
    // The height of one line: line n (0 the first line) is painted, and
    // answers a click, from n × linePitch() down.
    int linePitch() const { return pitch_; }

  Q_SIGNALS:
    // A left click on reading line n >= 1: its reading (the text before its
    // first space); an empty text for a click below the last line. The tip
    // has hidden itself.
    void readingChosen(const QString& reading);
    // A right click has put the list on the clipboard.
    void listCopied();
    // The pointer has left the tip.
    void pointerLeft();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QSize textSize() const;
    int lineWidth() const;

    std::string tipText_;
    QString firstLine_;
    QStringList lines_;  // the reading lines, trimmed
    QFont font_;
    int fontSize_ = 20;
    int pitch_ = 25;
    QColor background_;
    QColor text_;
    bool pointerInside_ = false;
};

}  // namespace orv
