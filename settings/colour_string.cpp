#include "settings/colour_string.h"

#include <charconv>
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

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The whole of `digits` as a number in `base`, when it fits in 24 bits.
std::optional<std::uint32_t> wholeNumber(std::string_view digits, int base) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, ec] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || ec != std::errc() || stop != end || value > 0xFFFFFFu)
        return std::nullopt;
    return value;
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

std::optional<std::uint32_t> readColourValue(std::string_view text) {
    text = trimmedBlanks(text);
    if (text.starts_with('#')) {
        if (text.size() != 7) return std::nullopt;
        const std::optional<std::uint32_t> rgb = wholeNumber(text.substr(1), 16);
        if (!rgb) return std::nullopt;
        return (*rgb >> 16) | (*rgb & 0xFF00u) | (*rgb & 0xFFu) << 16;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) return wholeNumber(text.substr(2), 16);
    return wholeNumber(text, 10);
}

std::uint32_t usableColour(std::uint32_t colour, std::uint32_t fallback) {
    return colour <= 0xFFFFFFu ? colour : fallback;
}

}  // namespace orv
