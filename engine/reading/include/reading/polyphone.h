// Settling a polyphonic character from the phrase lists around it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"
#include "reading/phrase_windows.h"

namespace orv {

enum class PhraseTable { standard, alt };

struct PolyphoneReading {
    std::string reading;  // the reading line's syllable
    std::string second;   // reading of a following equal character, when the phrase gives one
    // Where `reading` stands in the records it came from: equal places give
    // equal readings, so a caller may keep what it made of one by place.
    const char* place = nullptr;
};

// The records that list the phrases of `ch`: its phrase-map value, or every
// 澜星注式 block of it joined. Empty when there are none.
std::string collectPhraseRecords(const CharDictionary& dict, PhraseTable table,
                                 std::string_view ch);

// The blocks of `ch` in an unparsed phrase text, joined, found by walking the
// text from its start: from every "." and `ch` up to the byte before the next
// "." (or the end). What the index of such a text gives, the slow way.
std::string scanPhraseBlocks(std::string_view text, std::string_view ch);

// Tries phrase windows of 4, 3 and 2 characters around the character at byte
// `pos` of `text`. When the character has phrase records it is appended to
// `polyphoneChars` (if given). Returns the reading of the first window found
// as a whole phrase in the records, e.g. 行 in 银行 when a line reads
// "hang2 银行 ...".
std::optional<PolyphoneReading> resolvePolyphone(const CharDictionary& dict, PhraseTable table,
                                                 std::string_view ch, std::string_view text,
                                                 std::size_t pos, std::string* polyphoneChars);

// The same over given `records` of `ch` (non-empty), with `windows` as a
// faster lookup over them when given; the result is the same either way.
std::optional<PolyphoneReading> resolveFromRecords(std::string_view records,
                                                   const PhraseWindows* windows,
                                                   std::string_view ch, std::string_view text,
                                                   std::size_t pos, std::string* polyphoneChars);

}  // namespace orv
