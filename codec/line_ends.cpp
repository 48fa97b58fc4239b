#include "codec/line_ends.h"

namespace orv {

std::string toCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    std::size_t copied = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1)) {
        out.append(text, copied, lf - copied);
        if (lf == 0 || text[lf - 1] != '\r') out += '\r';
        out += '\n';
        copied = lf + 1;
    }
    out.append(text, copied);
    return out;
}

std::string toLf(std::string_view text) {
    std::string out;
    appendWithLf(text, out);
    return out;
}

void appendWithLf(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    std::size_t copied = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1)) {
        const bool crlf = lf > 0 && text[lf - 1] == '\r';
        out.append(text, copied, lf - copied - (crlf ? 1 : 0));
        out += '\n';
        copied = lf + 1;
    }
    out.append(text, copied);
}

}  // namespace orv
