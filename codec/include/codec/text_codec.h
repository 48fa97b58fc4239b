// The one crossing between the user's text (UTF-8, or GBK and UTF-16 read
// from outside) and the engine's GBK bytes.
//
// Characters that GBK cannot hold are given placeholder codes from GBK's
// user-defined areas for the trip through the engine, and come back out
// unchanged. Every placeholder code is one of the engine's symbols (a lead
// byte below the hanzi rows), so each rule treats every placeholder alike: as
// a character without a reading that is no hanzi. A combining mark (a
// variation selector, a skin tone, an emoji after a joiner) shares one
// placeholder with the character before it, so that no rule parts them:
// "e" + U+0301 travels as é does, a hanzi with a mark as written, unread.
// A text's placeholders live in its own table; values of the settings get
// codes of their own, kept for the whole run (utf8ToLastingGbk), which
// every conversion back restores.
//
// Bytes that are no text in the encoding read become U+FFFD, each maximal
// broken sequence one; the byte after a broken one is read as itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv {

// Placeholder code (lead byte high) -> the UTF-8 text it stands for.
using Placeholders = std::unordered_map<unsigned, std::string>;

struct GbkText {
    std::string bytes;
    Placeholders placeholders;
    bool complete = true;   // false when placeholders ran out ('?' stands in)
    bool validUtf8 = true;  // false when UTF-8 input held bytes that are no UTF-8
    // Broken sequences of the input (UTF-8, GBK or UTF-16) replaced by U+FFFD.
    std::size_t invalidSequences = 0;
};

// How many distinct characters outside GBK one text (one scope) can hold.
inline constexpr std::size_t kPlaceholdersPerText = 1000;

// Which share of a text's placeholder codes a conversion may hand out, so
// that pieces of one text converted apart never give one code two meanings.
struct PlaceholderShare {
    std::size_t index = 0;
    std::size_t count = 1;
};

bool isValidUtf8(std::string_view text);

// UTF-8 -> GBK; characters outside GBK get placeholders (up to
// kPlaceholdersPerText distinct ones in a text, fewer in a share; beyond that
// '?' stands in and `complete` is false).
GbkText utf8ToGbk(std::string_view utf8, PlaceholderShare share = {});

// The same, appended to `out`: its bytes, placeholders (sharing `share`, and
// reusing the codes `out` already gives a character), flags. With
// `crLfLineEnds` every LF not preceded by CR gets one on the way, as toCrLf
// would give.
void appendUtf8AsGbk(std::string_view utf8, GbkText& out, PlaceholderShare share = {},
                     bool crLfLineEnds = false);

// GBK for a short text kept for the whole run (the values of the settings):
// its characters outside GBK get codes that stay theirs until the program
// ends, apart from every text's codes, and every conversion back to UTF-8
// restores them, whatever placeholder table it is given. Codes for a few
// hundred distinct characters; beyond that '?' stands in.
std::string utf8ToLastingGbk(std::string_view utf8);

// GBK -> UTF-8, placeholders restored (the text's from `placeholders`, the
// lasting ones of utf8ToLastingGbk). A code of the user-defined areas that is
// neither becomes its private-use character (AAA1 -> U+E000).
std::string gbkToUtf8(std::string_view gbk, const Placeholders& placeholders = {});

// The same appended to `out`; with `lfLineEnds` every CR LF of `gbk` counts
// as an LF, as toLf would give before converting.
void appendGbkAsUtf8(std::string_view gbk, const Placeholders& placeholders, bool lfLineEnds,
                     std::string& out);

// The engine's GBK as GBK for the outside world, appended to `out`: a
// placeholder becomes the GBK code of its character where GBK has one (a
// private-use character its user-defined code), a byte-order mark nothing,
// and any other character outside GBK '?'. Returns how many '?' stand in.
// `lfLineEnds` as for appendGbkAsUtf8.
std::size_t appendGbkAsOutsideGbk(std::string_view gbk, const Placeholders& placeholders,
                                  bool lfLineEnds, std::string& out);

// --- Reading text from outside ---------------------------------------------

enum class InputEncoding { detect, utf8, gbk };

// The encodings a text from outside is read in.
enum class SourceEncoding { utf8, gbk, utf16le, utf16be };

struct EncodingChoice {
    SourceEncoding encoding = SourceEncoding::utf8;
    std::size_t skip = 0;  // bytes of a byte-order mark that are no text
    // False while `head` holds nothing that tells the encodings apart (ASCII
    // only, or too short for a byte-order mark) and more text follows.
    bool settled = true;
};

// The encoding of a text that begins with `head` (`whole`: the text ends
// there). Unless `asked` forces one: a byte-order mark decides (UTF-8,
// UTF-16 LE or BE; the UTF-8 mark stays in the text as the character it
// is); otherwise the reading with fewer broken sequences (a private-use GBK
// code counting half: UTF-8 read as GBK gives many), UTF-8 when both have as
// many, but GBK when both are valid and GBK reads more hanzi than UTF-8
// reads CJK characters (a short GBK text can be valid UTF-8 by chance: 没路
// would read "û·"). One bad byte in a long UTF-8 text leaves it UTF-8; a GBK
// text stays GBK.
//
// `wellFormedUtf8` bytes at the start of `head` may be known to be
// well-formed UTF-8 that ends on a character boundary (they were decoded as
// UTF-8 without a broken sequence): the choice is the same, but those bytes
// are read again only when GBK reads the whole head without a broken
// sequence too, so a caller that decoded on trust confirms its guess at
// little cost.
EncodingChoice chooseEncoding(std::string_view head, InputEncoding asked, bool whole,
                              std::size_t wellFormedUtf8 = 0);

// Converts UTF-16 to UTF-8 as it arrives in blocks cut anywhere.
class Utf16Reader {
  public:
    explicit Utf16Reader(bool bigEndian) : bigEndian_(bigEndian) {}
    // Appends the UTF-8 of `bytes` to `utf8`; a unit or surrogate pair cut
    // at the end waits for the next block.
    void append(std::string_view bytes, std::string& utf8);
    // The text ended: what waits is broken (U+FFFD).
    void finish(std::string& utf8);
    // Broken sequences met so far (odd bytes, lone surrogates), each U+FFFD.
    std::size_t invalidSequences() const { return invalid_; }

  private:
    bool bigEndian_;
    unsigned char odd_ = 0;
    bool hasOdd_ = false;
    unsigned highSurrogate_ = 0;
    std::size_t invalid_ = 0;
};

// Decodes `source` (UTF-8 or GBK; UTF-16 goes through Utf16Reader first)
// into `out` as engine text, for as long as its characters outside GBK find
// placeholder codes in the share: the whole source, or up to the last line
// end before the first character that finds none (right before that
// character when it is on the first line). Returns the bytes of `source`
// taken. GBK from outside keeps its characters; its private-use ones, like
// UTF-8's, travel as placeholders. `crLfLineEnds` as for appendUtf8AsGbk.
std::size_t appendScope(std::string_view source, SourceEncoding encoding, GbkText& out,
                        PlaceholderShare share = {}, bool crLfLineEnds = false);

// A whole text from outside (a settings file) as UTF-8, in the encoding
// chooseEncoding picks (unless `encoding` forces one); each broken sequence
// becomes U+FFFD.
std::string decodeToUtf8(std::string_view bytes, InputEncoding encoding = InputEncoding::detect);

// Bytes of an input file or stream as GBK, the encoding chosen by
// chooseEncoding (unless `encoding` forces one); beyond kPlaceholdersPerText
// distinct characters outside GBK '?' stands in (`complete` false).
GbkText decodeInput(std::string_view bytes, InputEncoding encoding = InputEncoding::detect);

}  // namespace orv
