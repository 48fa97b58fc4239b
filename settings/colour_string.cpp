#include "settings/colour_string.h"

#include <cstdio>

namespace orv {

namespace {

std::uint32_t hexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    return 0;
}

std::uint32_t pair(std::string_view text, std::size_t at) {
    auto digit = [&](std::size_t i) { return i < text.size() ? hexDigit(text[i]) : 0u; };
    return digit(at) * 16u + digit(at + 1);
}

}  // namespace

std::uint32_t colourFromString(std::string_view text) {
    const std::uint32_t red = pair(text, 0), green = pair(text, 2), blue = pair(text, 4);
    return red | green << 8 | blue << 16;
}

std::string colourToString(std::uint32_t colour) {
    char digits[8];
    // "%06X" gives blue, green, red; exchanging the outer pairs gives the HTML order.
    std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(colour & 0xFFFFFFu));
    return std::string{digits[4], digits[5], digits[2], digits[3], digits[0], digits[1]};
}

}  // namespace orv
