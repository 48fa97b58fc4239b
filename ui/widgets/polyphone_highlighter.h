// Colours the polyphonic characters of a result in the result box, and in
// the stacked layouts keeps each character to the columns the layout counts
// for it.
//
// A long result is never walked whole: a block is coloured only when the box
// asks for it (the blocks on screen, see ResultBox), and blocks the document
// re-lays out on its own are left plain and forgotten until shown again.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <bitset>
#include <memory>

namespace orv {

class PolyphoneHighlighter final : public QSyntaxHighlighter {
  public:
    explicit PolyphoneHighlighter(QTextDocument* document);

    // The characters to colour (any BMP character; others are never
    // coloured). Changing the set, the colour or the switch makes every
    // block coloured earlier stale: it is coloured again when next asked.
    void setCharacters(const std::bitset<0x10000>& characters);
    // Adds characters; true when the set grew.
    bool addCharacters(const std::bitset<0x10000>& characters);
    void clearCharacters();
    void setColour(const QColor& colour);
    void setEnabled(bool on);

    bool enabled() const { return enabled_; }
    QColor colour() const { return format_.foreground().color(); }
    // The stacked layouts align a reading line and a character line by
    // columns: a character of one byte or a pinyin letter takes one, any
    // other two. Glyphs of `font` (the box's) narrower or wider than that
    // (tone signs ˊˇˋ, curly quotation marks) are spaced out or in to their
    // columns; half a character of the font is one column. Null: off.
    void setKeptColumns(const QFont* font);
    bool keepsColumns() const { return columnWidth_ > 0; }
    // Whether blocks are to be asked for at all (colouring or columns).
    bool active() const { return enabled_ || keepsColumns(); }

    // Whether `character` is shown coloured wherever it stands.
    bool colours(QChar character) const;

    // Colours the blocks from `first` to `last` (inclusive) that are not
    // coloured for the current characters and colour yet.
    void colourBlocks(const QTextBlock& first, const QTextBlock& last);

    // Whether `block` carries the colouring of the current characters.
    bool isColoured(const QTextBlock& block) const;

  protected:
    void highlightBlock(const QString& text) override;

  private:
    void invalidate();
    void colourCharacters(const QString& text);
    void keepColumns(const QString& text);
    // The spacing that brings `character` to its columns (0: none needed).
    qreal spacingFor(QChar character);

    std::unique_ptr<std::bitset<0x10000>> characters_;
    QTextCharFormat format_;
    bool enabled_ = false;
    bool asked_ = false;
    unsigned generation_ = 1;  // of the characters, colour, switch and columns
    QFont columnFont_;
    qreal columnWidth_ = 0;            // pixels of one column; 0: columns not kept
    QHash<char16_t, qreal> spacings_;  // measured once per character and font
};

}  // namespace orv
