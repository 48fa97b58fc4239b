// Colour strings of the settings file: six hexadecimal digits, red, green,
// blue (the HTML order). In memory a colour is 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Reads three digit pairs as red, green, blue. A digit that is no
// hexadecimal digit, or is missing, counts as 0: "F" is red 0xF0.
std::uint32_t colourFromString(std::string_view text);

// Six upper-case digits, red first: 0x00123456 gives "563412". Bits above
// the 24 colour bits are ignored.
std::string colourToString(std::uint32_t colour);

// A colour value of the exports ("ColorHZ", "ColorPY"), blanks around it
// allowed: the stored decimal 0x00BBGGRR value (0 to 16777215), the same
// value in hexadecimal after "0x", or "#RRGGBB" in the HTML order ("#FF0000"
// is red, 255). std::nullopt for anything else: other text, a sign, a value
// past 24 bits (never wrapped into another colour).
std::optional<std::uint32_t> readColourValue(std::string_view text);

// `colour` when it is one (24 bits), else `fallback`.
std::uint32_t usableColour(std::uint32_t colour, std::uint32_t fallback);

}  // namespace orv
