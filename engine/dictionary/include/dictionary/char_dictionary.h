// The reading tables every converter consults. Text tables are kept whole as
// they were loaded (GBK); the indexes make first-occurrence lookups direct.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/char_index.h"

namespace orv {

using PhraseMap = std::unordered_map<std::string, std::string>;
using BopomofoMap = std::unordered_map<std::string, std::string>;

// What the scrambled files last gave, before the user's files are put in front.
struct ShippedTexts {
    std::string charReadings;
    std::string phrases;
    std::string altCharReadings;
    std::string altPhrases;
};

struct CharDictionary {
    std::string charReadings;         // lines: character, reading, line end
    PhraseMap polyphonePhrases;       // character -> LF + reading lines (+ LF + ...)
    std::string altCharReadings;      // the same form, 澜星注式 readings
    std::string altPolyphonePhrases;  // phrase text, kept unparsed
    std::string kanaReadings;
    std::string wubiCodes;        // character, separator, code86 "," code98, CR LF
    BopomofoMap bopomofo;         // syllable without digit -> 注音符号
    std::string thirdToneSandhi;  // words whose first syllable changes 3 -> 2

    ShippedTexts shipped;

    CharIndex charIndex;
    CharIndex altCharIndex;
    CharIndex kanaIndex;
    CharIndex wubiIndex;
    PhraseBlockIndex altPhraseBlocks;  // the blocks of altPolyphonePhrases
};

// Rebuilds the indexes of the text tables; call after changing one of them.
void reindex(CharDictionary& dict);

// Position of the first occurrence of the two-byte character `ch` in `table`
// (indexed by `index`), or npos.
std::size_t findInTable(const CharIndex& index, std::string_view ch);

// The text after the character's first occurrence in `table` up to the next
// LF, untrimmed. std::nullopt when the character does not occur or no LF
// follows it.
std::optional<std::string_view> tableLine(const CharIndex& index, std::string_view table,
                                          std::string_view ch);

}  // namespace orv
