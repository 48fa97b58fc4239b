#include "widgets/polyphone_highlighter.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <cmath>

#include "reading/syllable.h"
#include "widgets/box_text.h"

namespace orv {

namespace {

// Which state of the highlighter a block was coloured for. Kept as user
// data, not as the block state, because a changed block state would make
// QSyntaxHighlighter go on to the next block and on through the document.
class ColouredFor final : public QTextBlockUserData {
  public:
    explicit ColouredFor(unsigned generation) : generation(generation) {}
    unsigned generation;
};

}  // namespace

PolyphoneHighlighter::PolyphoneHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document), characters_(std::make_unique<std::bitset<0x10000>>()) {
    format_.setForeground(QColor(0xFF, 0x00, 0x80));
}

void PolyphoneHighlighter::invalidate() {
    ++generation_;
}

void PolyphoneHighlighter::setCharacters(const std::bitset<0x10000>& characters) {
    if (*characters_ == characters) return;
    *characters_ = characters;
    invalidate();
}

bool PolyphoneHighlighter::addCharacters(const std::bitset<0x10000>& characters) {
    const std::bitset<0x10000> merged = *characters_ | characters;
    if (merged == *characters_) return false;
    *characters_ = merged;
    invalidate();
    return true;
}

void PolyphoneHighlighter::clearCharacters() {
    if (characters_->none()) return;
    characters_->reset();
    invalidate();
}

void PolyphoneHighlighter::setColour(const QColor& colour) {
    if (format_.foreground().color() == colour) return;
    format_.setForeground(colour);
    invalidate();
}

void PolyphoneHighlighter::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    invalidate();
}

void PolyphoneHighlighter::setKeptColumns(const QFont* font) {
    if (!font) {
        if (columnWidth_ == 0) return;
        columnWidth_ = 0;
        invalidate();
        return;
    }
    const qreal width = QFontMetricsF(*font).horizontalAdvance(QString(u'中')) / 2;
    if (columnWidth_ == width && columnFont_ == *font) return;
    columnFont_ = *font;
    columnWidth_ = width;
    spacings_.clear();
    invalidate();
}

qreal PolyphoneHighlighter::spacingFor(QChar character) {
    const auto known = spacings_.constFind(character.unicode());
    if (known != spacings_.cend()) return *known;
    // Counted as the layout counts it: by its bytes in the engine's text.
    const std::string bytes = engineTextFromBox(QString(character)).bytes;
    const int columns = bytes.size() == 2 && !isPinyinLetter(bytes, 0) ? 2 : 1;
    const qreal shown = QFontMetricsF(columnFont_).horizontalAdvance(QString(character));
    qreal spacing = columns * columnWidth_ - shown;
    if (std::abs(spacing) < 0.25) spacing = 0;  // rounding, not a narrow glyph
    spacings_.insert(character.unicode(), spacing);
    return spacing;
}

void PolyphoneHighlighter::keepColumns(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // A surrogate pair is one placeholder of two columns, as wide as a
        // character: left as it is drawn.
        if (c.isSurrogate() || c.unicode() < 0x80) continue;
        const qreal spacing = spacingFor(c);
        if (spacing == 0) continue;
        QTextCharFormat spaced = format(static_cast<int>(i));
        spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        spaced.setFontLetterSpacing(spacing);
        setFormat(static_cast<int>(i), 1, spaced);
    }
}

bool PolyphoneHighlighter::colours(QChar character) const {
    return enabled_ && (*characters_)[character.unicode()];
}

bool PolyphoneHighlighter::isColoured(const QTextBlock& block) const {
    const auto* data = static_cast<const ColouredFor*>(block.userData());
    return data && data->generation == generation_;
}

void PolyphoneHighlighter::colourBlocks(const QTextBlock& first, const QTextBlock& last) {
    if (!first.isValid()) return;
    asked_ = true;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (!isColoured(block)) rehighlightBlock(block);
        if (block == last) break;
    }
    asked_ = false;
}

void PolyphoneHighlighter::highlightBlock(const QString& text) {
    if (!asked_) {
        // Changed or new text: left plain until the box shows it.
        if (currentBlockUserData()) setCurrentBlockUserData(nullptr);
        return;
    }
    setCurrentBlockUserData(new ColouredFor(generation_));
    colourCharacters(text);
    if (keepsColumns()) keepColumns(text);
}

void PolyphoneHighlighter::colourCharacters(const QString& text) {
    if (!enabled_ || characters_->none()) return;
    const std::bitset<0x10000>& marked = *characters_;
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (!marked[chars[i].unicode()]) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && marked[chars[end].unicode()])
            ++end;
        setFormat(static_cast<int>(i), static_cast<int>(end - i), format_);
        i = end;
    }
}

}  // namespace orv
