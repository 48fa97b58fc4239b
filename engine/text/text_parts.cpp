#include "text/text_parts.h"

#include "text/gbk.h"

namespace orv {

namespace {

// Whether the line feed at `lf` stands as a character of its own. A byte below
// 0x80 always ends a character (it is ASCII or a second byte), so characters
// start right after the last such byte before `lf`; from there on every byte
// is a lead byte taking the next one. The line feed is a second byte exactly
// when an odd number of lead bytes precede it.
bool endsLine(std::string_view text, std::size_t lf) {
    std::size_t leads = 0;
    while (leads < lf && gbk::isLeadByte(text[lf - 1 - leads]))
        ++leads;
    return leads % 2 == 0;
}

// The first line feed at or after `from` that ends a line, or npos.
std::size_t nextLineEnd(std::string_view text, std::size_t from) {
    for (std::size_t lf = text.find('\n', from); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1))
        if (endsLine(text, lf)) return lf;
    return std::string_view::npos;
}

}  // namespace

std::vector<std::size_t> cutAtLineEnds(std::string_view text, std::size_t count) {
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t target = text.size() * k / count;
        if (target <= cuts.back()) continue;
        const std::size_t lf = nextLineEnd(text, target);
        if (lf == std::string_view::npos) break;
        cuts.push_back(lf + 1);
    }
    if (cuts.size() == 1 || cuts.back() != text.size()) cuts.push_back(text.size());
    return cuts;
}

}  // namespace orv
