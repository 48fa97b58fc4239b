// Cutting a long text into parts that are worked independently: every cut
// lies right after a line end, where the work starts afresh (nothing of a
// line carries over to the next).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orv {

// The line ends a text may be cut after; each reader of text trusts a
// different one to end a character.
enum class LineEnd {
    // A line feed that stands as a GBK character of its own. The converters
    // read a lead byte and the byte after it as one character even when that
    // byte is no valid second byte, so a line feed right after an odd run of
    // lead bytes belongs to the character before it: in "\xD6\n" it is no
    // line end, in "\xD6\xD0\n" it is.
    gbkLineFeed,
    // Any line feed byte. It always ends a character in UTF-8 and in GBK
    // that is read as the text boundary reads it (a lead byte takes no byte
    // below 0x40): for text from outside, before it is decoded.
    lineFeed,
    // CR LF. The segmenter takes neither byte as a second byte, and after
    // them it is in the same state wherever it started.
    crLf,
};

// Up to `count` parts of about equal size, as cut positions: 0, the cuts, and
// text.size(); always at least one part, an empty text's included. Fewer
// parts when the text has too few line ends.
std::vector<std::size_t> cutAtLineEnds(std::string_view text, std::size_t count,
                                       LineEnd lineEnd = LineEnd::gbkLineFeed);

}  // namespace orv
