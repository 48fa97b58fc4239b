// Correcting the readings of a result by hand: the polyphone tip that opens
// when the mouse rests on a coloured character of the result box, putting a
// reading picked there (or composed in the reading editor, command 32784) in
// place in the result, and teaching the dictionary new phrases (command
// 32787, saved to dat/e2.dat).
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "widgets/polyphone_tip.h"

namespace orv {

class ConverterCore;
class MainDialog;

// --- Positions between the result box and the engine ------------------------
//
// The box counts UTF-16 units, the engine bytes of GBK: a character outside
// GBK (a placeholder) takes two bytes, as does a line end (CR LF).

// Where the character at `index` of `text` begins in
// engineTextFromBox(text).bytes.
std::size_t engineOffsetOf(const QString& text, int index);
// The index in boxTextFromEngine(gbk, placeholders) of the character that
// begins at byte `offset` of `gbk`.
int boxIndexOf(std::string_view gbk, std::size_t offset, const Placeholders& placeholders);

class ReadingCorrections final : public QObject {
    Q_OBJECT
  public:
    // Lives as long as `dialog` (its child); `core` must outlive it.
    ReadingCorrections(MainDialog& dialog, ConverterCore& core);

    // The mouse rests at `globalMouse` on the coloured character `character`
    // at `position` of the result box: the tip lists its readings (not in
    // kana mode, nor for Wubi codes), for "DouyinTimer" milliseconds.
    void hover(int position, const QString& character, const QPoint& globalMouse);

    // Puts `reading` (as the result shows readings) in place of the reading
    // of the character the tip was shown for, as the layout of the last
    // conversion wants, and marks the result as edited by hand.
    void putReading(const QString& reading);

    // Command 32784: another reading for the character after the caret.
    void editReading();
    // Command 32787: the phrase dialog; its OK saves dat/e2.dat.
    void addPhrases();

    // Null until the first hover.
    PolyphoneTip* tip() const { return tip_; }
    void hideTip();
    bool hideTimerRunning() const { return hideTimer_.isActive(); }
    // The result box index of the character the tip (or the editor) is for;
    // -1 before any.
    int tipCharIndex() const { return tipCharIndex_; }

  private:
    void tell(const QString& text);
    bool editsAllowed() const;

    MainDialog& dialog_;
    ConverterCore& core_;
    QPointer<PolyphoneTip> tip_;
    QTimer hideTimer_;
    int tipCharIndex_ = -1;
    QString tipCharacter_;
};

// Registers commands 32784 and 32787 and follows the result box's mouse.
ReadingCorrections* installReadingCorrections(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
