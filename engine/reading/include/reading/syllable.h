// Pinyin syllables ("zhong1": lower-case ASCII, v for ü, tone digit 1-5 with
// 5 neutral) and the notations they are shown in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"

namespace orv {

// Whether the two-byte character at `pos` is a pinyin letter: a tone-marked
// vowel, ɡ, ɑ or ü. Chinese characters and 注音符号 letters are not.
bool isPinyinLetter(std::string_view text, std::size_t pos);

// "hao3" -> "hǎo3"; "de5" -> "de"; a syllable without a known final, or whose
// last character is not a tone digit, is returned unchanged.
std::string toneNumberToMark(std::string_view syllable);

// The 注音符号 form from `bopomofo`. With tone marks (flag 0x80) the tone sign
// is added ("hao3" -> "ㄏㄠˇ3"; neutral tone: "·" in front). The digit is kept
// for the digit step.
std::string syllableToBopomofo(std::string_view syllable, std::uint32_t flags,
                               const BopomofoMap& bopomofo);

// Tone notation (注音符号 or marks) followed by the digit step.
void applyToneSteps(std::string& reading, std::uint32_t flags, const BopomofoMap& bopomofo);

// Case and the ɑ ɡ ü letter forms. Marked vowels keep their form: "hǎo" in
// all capitals is "HǎO".
void applyCaseStep(std::string& reading, std::uint32_t flags);

// First letter only: "zhang" -> "z", "ài" -> "à"; 注音符号 and Chinese text stay.
void applyFirstLetterStep(std::string& reading, std::uint32_t flags);

// Every step in order, as the polyphone tip and the reading editor show a
// syllable. With `altNotation` the tone steps are left out.
std::string formatSyllable(std::string_view syllable, std::uint32_t flags,
                           const BopomofoMap& bopomofo, bool altNotation);

// Columns a rendered text takes: a pinyin letter (marked or not) one, any
// other double-byte character two. "hǎo" -> 3.
int displayWidth(std::string_view text);

// The byte offset at which `columns` columns of `text` end; a character is
// taken whole even when it overshoots. 0 for a budget of 0 or less.
std::size_t byteOffsetForWidth(std::string_view text, int columns);

}  // namespace orv
