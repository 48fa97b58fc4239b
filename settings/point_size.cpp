#include "settings/point_size.h"

#include <charconv>

namespace orv {

float pointSizeFromString(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    float value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0;
    return negative ? -value : value;
}

std::string pointSizeToString(float size) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buf, end) : std::string("0.0");
}

}  // namespace orv
