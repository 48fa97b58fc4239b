// Kana readings of a text through the Japanese input method: each line cut
// into units, each unit of kanji (with the kana after it) read through the
// input method's reverse conversion, the readings laid out like the pinyin
// layouts, as kana or romaji. Texts are GBK.
//
// Option bits read (ConversionFlags): 0x10 romaji instead of kana, 0x80 every
// candidate reading joined by "|", 0x20 a space after every unit, 0x02 / 0x04
// capital first letter / all capitals of romaji, and the layout: 0x200
// reading line above the text line, 0x400 below it, 0x800 text followed by
// its reading in marks, 0x1000 the reverse, none of them readings only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kana/input_method.h"
#include "kana/japanese_ime.h"
#include "kana/romaji.h"

namespace orv::kana {

// One unit of a line: element 0 is its text, elements 1… its candidate
// readings; a group of one element has no reading and shows its text.
using ReadingGroup = std::vector<std::string>;

// Reads the unit `unit` (kanji followed by `kanaCount` kana) through the
// input method into `group`: element 0 is the kanji part; then, for each
// candidate of the reverse conversion of the whole unit, its reading of the
// kanji part (the candidate without its last `kanaCount` characters). Stops
// at a candidate equal to the unit; with 0x80 at a reading already in the
// group, without it after the first reading. Adds nothing when the unit has
// no kanji part.
void getReverseReadings(InputMethodLayer& ime, std::string_view unit, std::size_t kanaCount,
                        std::uint32_t flags, ReadingGroup& group);

// The groups of one line, in order; joined, their texts are the line. Kanji
// are read together with the kana run after them, which then is a group of
// its own; punctuation marks, other symbols and runs of single-byte
// characters are groups without reading.
std::vector<ReadingGroup> readingGroups(InputMethodLayer& ime, std::string_view line,
                                        std::uint32_t flags);

// One line's result from its groups, in the layout of `flags` (a two-line
// layout gives its lines joined by CR LF).
std::string layoutLine(const std::vector<ReadingGroup>& groups, std::uint32_t flags,
                       const RomajiTable& romaji, const KanaMarks& marks);

// The whole text: every line (cut at LF, trailing white space removed, empty
// ones left out) converted and ended by CR LF, appended to `result`. The
// Japanese layout is active during the conversion and the start-up layout
// afterwards; when the Japanese layout turns out to be no input-method
// layout, the toggle makes one and `japanese` remembers it.
void convertToKana(InputMethodLayer& ime, JapaneseIme& japanese, const RomajiTable& romaji,
                   const KanaMarks& marks, std::string_view text, std::uint32_t flags,
                   std::string& result);

}  // namespace orv::kana
