// The bits of the conversion option word, one per option of the dialog.
#pragma once

#include <cstdint>

namespace orv::flag {

inline constexpr std::uint32_t toneDigits = 0x0001;    // keep tone digits
inline constexpr std::uint32_t capitalize = 0x0002;    // first letter upper case
inline constexpr std::uint32_t allCaps = 0x0004;       // all capitals
inline constexpr std::uint32_t firstLetter = 0x0008;   // first letter only
inline constexpr std::uint32_t hanziOnly = 0x0010;     // drop ASCII except LF
inline constexpr std::uint32_t spaces = 0x0020;        // spaces between syllables
inline constexpr std::uint32_t traditional = 0x0040;   // map traditional to simplified
inline constexpr std::uint32_t toneMarks = 0x0080;     // zhōng
inline constexpr std::uint32_t letterForms = 0x0100;   // ɑ ɡ ü
inline constexpr std::uint32_t readingAbove = 0x0200;  // reading line over hanzi line
inline constexpr std::uint32_t hanziAbove = 0x0400;    // hanzi line over reading line
inline constexpr std::uint32_t hanziLeft = 0x0800;     // 中(zhong)
inline constexpr std::uint32_t readingLeft = 0x1000;   // zhong(中)
inline constexpr std::uint32_t markPolyphones = 0x2000;
inline constexpr std::uint32_t bopomofo = 0x4000;
inline constexpr std::uint32_t segmentation = 0x8000;

inline constexpr std::uint32_t twoLineLayouts = readingAbove | hanziAbove;

}  // namespace orv::flag
