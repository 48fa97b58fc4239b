// Simulated line wrap of the input text.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Inserts "\r\n" whenever a line reaches `width` columns (a double-byte
// character counts 2, an ASCII byte 1; CR and LF start a new count).
std::string wrapInputLines(std::string_view input, int width);

}  // namespace orv
