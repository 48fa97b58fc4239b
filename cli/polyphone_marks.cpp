#include "polyphone_marks.h"

#include <bitset>
#include <memory>

#include "text/gbk.h"

namespace orv::cli {

PolyphoneMarks terminalMarks() {
    // "DuoYinZiColor"'s default, 8000FF, in 24-bit colour.
    return {"\x1b[38;2;128;0;255m", "\x1b[39m"};
}

PolyphoneMarks fileMarks() {
    return {"{", "}"};
}

std::string markPolyphones(std::string_view text, std::string_view polyphones,
                           const PolyphoneMarks& marks) {
    if (polyphones.size() < 2) return std::string(text);
    auto wanted = std::make_unique<std::bitset<65536>>();
    for (std::size_t i = 0; i + 1 < polyphones.size(); i += 2)
        wanted->set(gbk::code(polyphones, i));
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        if (gbk::isLeadByte(text[i]) && i + 1 < text.size()) {
            const bool mark = wanted->test(gbk::code(text, i));
            if (mark) out += marks.open;
            out.append(text, i, 2);
            if (mark) out += marks.close;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace orv::cli
