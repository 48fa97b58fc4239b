#include "text/line_wrap.h"

#include "text/gbk.h"

namespace orv {

std::string wrapInputLines(std::string_view input, int width) {
    std::string out;
    out.reserve(input.size() + input.size() / 8);
    int column = 0;
    for (std::size_t i = 0; i < input.size();) {
        const std::size_t len = gbk::charLength(input, i);
        out.append(input, i, len);
        if (len == 2) {
            column += 2;
        } else if (input[i] == '\r' || input[i] == '\n') {
            column = 0;
        } else {
            column += 1;
        }
        i += len;
        if (column >= width) {
            out += "\r\n";
            column = 0;
        }
    }
    return out;
}

}  // namespace orv
