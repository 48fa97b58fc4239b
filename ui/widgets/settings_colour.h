// Colours as the settings file holds them (0x00BBGGRR) and as Qt draws them.
#pragma once

#include <QColor>
#include <cstdint>

namespace orv {

// 0x0000FF (the stored form of red) gives QColor(255, 0, 0).
inline QColor toQColor(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The stored form of `colour`, its alpha dropped.
inline std::uint32_t fromQColor(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

}  // namespace orv
