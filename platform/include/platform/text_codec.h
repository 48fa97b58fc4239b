// The one crossing between the user's text (UTF-8) and the engine's GBK bytes.
//
// Characters that GBK cannot hold are given placeholder codes from GBK's
// user-defined areas (AAA1-AFFE, F8A1-FEFE) for the trip through the engine,
// and come back out unchanged: every rule sees an ordinary character without
// a reading.
#pragma once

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
    bool validUtf8 = true;  // false when the input held bytes that are no UTF-8
};

// Which share of the placeholder codes a conversion may hand out, so that
// pieces of one text converted apart never give one code two meanings.
struct PlaceholderShare {
    std::size_t index = 0;
    std::size_t count = 1;
};

bool isValidUtf8(std::string_view text);

// UTF-8 -> GBK; characters outside GBK get placeholders (up to 1,894
// distinct ones in a text, fewer in a share).
GbkText utf8ToGbk(std::string_view utf8, PlaceholderShare share = {});

// The same, appended to `out`: its bytes, placeholders (sharing `share`),
// flags. With `crLfLineEnds` every LF not preceded by CR gets one on the way,
// as toCrLf would give.
void appendUtf8AsGbk(std::string_view utf8, GbkText& out, PlaceholderShare share = {},
                     bool crLfLineEnds = false);

// GBK -> UTF-8, placeholders restored. A code of the user-defined areas that
// is no placeholder becomes its private-use character (AAA1 -> U+E000); any
// other byte that is no valid GBK becomes U+FFFD.
std::string gbkToUtf8(std::string_view gbk, const Placeholders& placeholders = {});

// The same appended to `out`; with `lfLineEnds` every CR LF of `gbk` counts
// as an LF, as toLf would give before converting.
void appendGbkAsUtf8(std::string_view gbk, const Placeholders& placeholders, bool lfLineEnds,
                     std::string& out);

enum class InputEncoding { detect, utf8, gbk };

// Bytes of an input file or stream as GBK: valid UTF-8 is converted, anything
// else is taken as GBK already (unless `encoding` forces one).
GbkText decodeInput(std::string_view bytes, InputEncoding encoding = InputEncoding::detect);

}  // namespace orv
