// The ruby page: a result of one of the two stacked layouts, read back line
// pair by line pair, as an HTML page in which every run of characters
// carries its readings as ruby text. The HTML export writes it to a file,
// the fast word-processor export pastes it, the copy button offers it.
//
// The page is built from the result text alone (as the result box shows it,
// hand edits included), not from the conversion's state. Texts going in and
// the two pieces coming out are GBK; the file is UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "codec/text_codec.h"
#include "settings/app_settings.h"
#include "text/file_bytes.h"

namespace orv {

// Which line of a pair holds the readings.
enum class StackedLayout {
    readingAbove,  // 上拼音下汉字: reading line, then hanzi line
    hanziAbove,    // 上汉字下拼音: hanzi line, then reading line
};

// Whether a result converted with `flags` can be read back into a page.
enum class RubyExportCheck {
    ok,
    notStacked,   // neither stacked layout
    noSpaces,     // syllables not separated by spaces ("加上空格" off)
    romajiLines,  // kana mode's romaji: three lines (romaji, kana, text), not a pair
};
RubyExportCheck checkRubyExport(std::uint32_t flags, bool kanaMode = false);

// The stacked layout of `flags` (reading above wins when both bits are set,
// as it does in the layout writer); nothing for the other layouts.
std::optional<StackedLayout> stackedLayout(std::uint32_t flags);

// A colour value (0x00BBGGRR) as six upper-case hex digits in red, green,
// blue order: 0x0000FF gives "FF0000".
std::string colourHex(std::uint32_t colour);

// A point size as the page writes it: "%.1f" with a final ".0" dropped
// (12 gives "12", 10.5 gives "10.5").
std::string pointSizeText(float size);

// The value of "ruby-align" for an alignment index: 0 "center", 3 "left",
// 4 "right", anything else " auto" (with its blank).
std::string_view rubyAlignText(int alignMode);

// The two pieces of a page, both GBK; the file is `style` then `body`.
struct RubyPage {
    std::string body;
    std::string style;
};

// The style block: the paragraph takes the hanzi style, the ruby base the
// style of the lower line, the ruby text that of the upper line.
std::string rubyStyleBlock(const ExportOptions& options, StackedLayout layout);

// What the walk over a result meets, in order. The page writes each piece
// as HTML; the word-processor exports type or insert it instead.
class RubyWalkVisitor {
  public:
    virtual ~RubyWalkVisitor() = default;
    // A single-byte character of the hanzi line, the text's own blanks
    // included (not those the layout added around runs of characters).
    virtual void character(char c) = 0;
    // A run whose reading is the run itself (punctuation in both lines).
    virtual void sameText(std::string_view text) = 0;
    // A run of characters with its reading, already cut before the first
    // punctuation mark it held.
    virtual void ruby(std::string_view hanzi, std::string_view reading) = 0;
    // The end of a line pair whose reading line is not blank.
    virtual void pairEnd() = 0;
};

// Walks `resultGbk` line pair by line pair: the pairs are read as the
// body below reads them. "ni3 hao3" over "你  好" gives ruby(你, ni3),
// ruby(好, hao3), pairEnd(). `segmented`: the result of a text split into
// words (flag::segmentation), where the layout puts no blank after a word,
// so that every blank after one is the text's own.
void walkRubyPairs(std::string_view resultGbk, StackedLayout layout, RubyWalkVisitor& visitor,
                   bool segmented = false);

// A result handed on piece by piece, for writers that never hold it whole:
// each call sets `piece` to the next piece (whole line pairs, with
// placeholders of its own) or to null at the end, and returns false when
// the result cannot be had, which gives the writing up.
using NextResultPiece = std::function<bool(const GbkText*& piece)>;

// The body: "<p class="orvalis">" and one ruby item per run of characters
// with its reading, "<br>" after every line pair whose reading line is not
// blank. Text of the result is written with <, > and & as entities.
std::string rubyBody(std::string_view resultGbk, StackedLayout layout, bool segmented = false);

RubyPage makeRubyPage(std::string_view resultGbk, StackedLayout layout,
                      const ExportOptions& options, bool segmented = false);

// The file's bytes: a UTF-8 byte-order mark, then the style block and the
// body in UTF-8 (`placeholders` restored to the characters outside GBK they
// stand for), every line ending in CR LF.
std::string rubyPageFileBytes(const RubyPage& page, const Placeholders& placeholders = {});

// The whole file from a result in UTF-8 (as a text box holds it).
std::string rubyPageFileFromUtf8(std::string_view resultUtf8, StackedLayout layout,
                                 const ExportOptions& options, bool segmented = false);

// Replaces the file at `path` by `bytes` in one step; false, with the
// system's reason, when it cannot be written (an existing file then stays as
// it was).
WriteResult writeRubyPageFile(const std::filesystem::path& path, std::string_view bytes);

// The page of a result handed on by `next`, written to `path` in one step
// as it is produced: the bytes of rubyPageFileBytes(makeRubyPage(...)) for a
// result of one piece, with the memory of a few line pairs held, however
// long the result. A failure carries the system's reason; when `next`
// fails, the reason is the source's own (EIO here).
WriteResult writeRubyPageFile(const std::filesystem::path& path, StackedLayout layout,
                              const ExportOptions& options, const NextResultPiece& next,
                              bool segmented = false);

}  // namespace orv
