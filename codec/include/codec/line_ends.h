// Line ends at the text boundary: the engine and the boxes use CR LF; files and
// streams on this platform use LF.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// Every LF not already preceded by CR gets one: "a\nb\r\n" -> "a\r\nb\r\n".
std::string toCrLf(std::string_view text);

// Every CR LF becomes LF; a CR on its own stays.
std::string toLf(std::string_view text);

// toLf(text) appended to `out`.
void appendWithLf(std::string_view text, std::string& out);

}  // namespace orv
