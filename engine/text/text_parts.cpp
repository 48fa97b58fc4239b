#include "text/text_parts.h"

#include "text/gbk.h"

namespace orv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Whether the line feed at `lf` stands as a character of its own. A byte below
// 0x80 always ends a character (it is ASCII or a second byte), so characters
// start right after the last such byte before `lf`; from there on every byte
// is a lead byte taking the next one. The line feed is a second byte exactly
// when an odd number of lead bytes precede it.
bool endsGbkLine(std::string_view text, std::size_t lf) {
    std::size_t leads = 0;
    while (leads < lf && gbk::isLeadByte(text[lf - 1 - leads]))
        ++leads;
    return leads % 2 == 0;
}

// Just after the first line end at or after `from`, or npos.
std::size_t afterNextLineEnd(std::string_view text, std::size_t from, LineEnd lineEnd) {
    switch (lineEnd) {
        case LineEnd::gbkLineFeed:
            for (std::size_t lf = text.find('\n', from); lf != npos; lf = text.find('\n', lf + 1))
                if (endsGbkLine(text, lf)) return lf + 1;
            return npos;
        case LineEnd::lineFeed: {
            const std::size_t lf = text.find('\n', from);
            return lf == npos ? npos : lf + 1;
        }
        case LineEnd::crLf: {
            const std::size_t cr = text.find("\r\n", from);
            return cr == npos ? npos : cr + 2;
        }
    }
    return npos;
}

}  // namespace

std::vector<std::size_t> cutAtLineEnds(std::string_view text, std::size_t count, LineEnd lineEnd) {
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t target = text.size() * k / count;
        if (target <= cuts.back()) continue;
        const std::size_t cut = afterNextLineEnd(text, target, lineEnd);
        if (cut == npos) break;
        cuts.push_back(cut);
    }
    if (cuts.size() == 1 || cuts.back() != text.size()) cuts.push_back(text.size());
    return cuts;
}

}  // namespace orv
