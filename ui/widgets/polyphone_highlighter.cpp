#include "widgets/polyphone_highlighter.h"

#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>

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
