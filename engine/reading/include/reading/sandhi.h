// Tone sandhi: the fixed readings of 一 七 八 不 before another syllable, and
// third-tone sandhi of listed two-character words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"

namespace orv {

// Whether the two-byte character `code` is 一, 七, 八 or 不.
constexpr bool isYiQiBaBu(unsigned code) {
    return code == 0xD2BB || code == 0xC6DF || code == 0xB0CB || code == 0xB2BB;
}

// The reading of 一, 七, 八 or 不 (the first character of `window`, which holds
// it and the following character) from the tone of the following character's
// table reading. `prevPos` is the byte position of the character before it in
// `text` (negative at the start), for the A一A / A不A pattern (看一看 -> yi5).
// std::nullopt when the character is none of the four or the following one
// has no table reading ending in a digit.
std::optional<std::string> applyYiQiBaBu(const CharDictionary& dict, std::string_view window,
                                         std::string_view text, std::ptrdiff_t prevPos,
                                         bool sandhiOn);

// Every "3" of `reading` becomes "2" (美好: mei3 -> mei2).
void changeThirdTone(std::string& reading);

}  // namespace orv
