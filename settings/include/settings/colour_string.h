// Colour strings of the settings file: six hexadecimal digits, red, green,
// blue (the HTML order). In memory a colour is 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Reads three digit pairs as red, green, blue. A digit that is no
// hexadecimal digit, or is missing, counts as 0: "F" is red 0xF0.
std::uint32_t colourFromString(std::string_view text);

// Six upper-case digits, red first: 0x00123456 gives "563412". Bits above
// the 24 colour bits are ignored.
std::string colourToString(std::uint32_t colour);

}  // namespace orv
