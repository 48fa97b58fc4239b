// Wubi input codes from the code table ("character, separator, code86,code98").
#pragma once

#include <string>
#include <string_view>

#include "dictionary/char_dictionary.h"

namespace orv {

// The character's Wubi code for `version` (1: Wubi-86, anything else:
// Wubi-98), or the character itself when the table has no line for it. A line
// without a "," gives its whole code; a last line without a line end gives "".
std::string wubiCode(const CharDictionary& dict, std::string_view ch, int version);

}  // namespace orv
