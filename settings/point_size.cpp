#include "settings/point_size.h"

#include <charconv>

namespace orv {

std::optional<float> readPointSize(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    float value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    if (negative) value = -value;
    // Written so that NaN fails too.
    if (!(value >= kSmallestPointSize && value <= kLargestPointSize)) return std::nullopt;
    return value;
}

float pointSizeOr(std::string_view text, float fallback) {
    return readPointSize(text).value_or(fallback);
}

float usablePointSize(float size, float fallback) {
    return size >= kSmallestPointSize && size <= kLargestPointSize ? size : fallback;
}

std::string pointSizeToString(float size) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buf, end) : std::string("0.0");
}

}  // namespace orv
