// What the kana annotator needs to know of a GBK character.
#pragma once

#include <string_view>

namespace orv::kana {

// The kana set: hiragana ぁ..ん, katakana ァ..ヶ and the prolonged sound mark
// ー, by two-byte code (lead byte high).
bool isKana(unsigned code);
// Characters read through the input method: the hanzi of GBK and the
// Japanese ideographic marks 々 〆 〇.
bool isKanji(unsigned code);
// っ or ッ, which double the consonant of the kana after them.
bool isSokuon(unsigned code);
// ん or ン.
bool isSyllabicN(unsigned code);

inline constexpr std::string_view hiraganaHa = "\xA4\xCF";  // は
inline constexpr std::string_view ideographicSpace = "\xA1\xA1";
// Stands, inside the romaji path, for a particle は that is read "wa". No GBK
// text holds it (0xFF is no lead byte), so a typed character is never taken
// for it; it is turned back into は before anything is shown.
inline constexpr std::string_view particleMarker = "\xFF\xFF";

}  // namespace orv::kana
