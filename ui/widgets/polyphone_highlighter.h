// Colours the polyphonic characters of a result in the result box.
//
// A long result is never walked whole: a block is coloured only when the box
// asks for it (the blocks on screen, see ResultBox), and blocks the document
// re-lays out on its own are left plain and forgotten until shown again.
#pragma once

#include <QColor>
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

    std::unique_ptr<std::bitset<0x10000>> characters_;
    QTextCharFormat format_;
    bool enabled_ = false;
    bool asked_ = false;
    unsigned generation_ = 1;  // of the characters, colour and switch
};

}  // namespace orv
