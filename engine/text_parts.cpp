#include "text_parts.h"

#include "gbk.h"

namespace orv {

std::vector<std::size_t> cutAtLineEnds(std::string_view text, std::size_t count) {
    std::vector<std::size_t> cuts{0};
    // Walk the characters from the start: a line feed can also be the second
    // byte of a two-byte character, and then it ends no line.
    std::size_t i = 0;
    for (std::size_t k = 1; k < count; ++k) {
        const std::size_t target = text.size() * k / count;
        if (target <= cuts.back()) continue;
        while (i < target)
            i += gbk::charLength(text, i);
        while (i < text.size() && text[i] != '\n')
            i += gbk::charLength(text, i);
        if (i >= text.size()) break;
        cuts.push_back(++i);
    }
    if (cuts.size() == 1 || cuts.back() != text.size()) cuts.push_back(text.size());
    return cuts;
}

}  // namespace orv
