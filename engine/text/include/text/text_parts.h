// Cutting a long GBK text into parts that convert independently: every cut
// lies right after a line feed that stands as a character of its own, where
// a conversion starts afresh (nothing of a line carries over to the next).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orv {

// Up to `count` parts of about equal size, as cut positions: 0, the cuts, and
// text.size(); always at least one part, an empty text's included. Fewer
// parts when the text has too few line ends.
std::vector<std::size_t> cutAtLineEnds(std::string_view text, std::size_t count);

}  // namespace orv
