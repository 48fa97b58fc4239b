// Writing a character as UTF-8.
#pragma once

#include <string>

namespace orv {

// Appends the UTF-8 bytes of `cp` to `out`. A value that is no Unicode
// scalar value (a surrogate, or past U+10FFFF) becomes U+FFFD, so the
// result is always valid UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace orv
