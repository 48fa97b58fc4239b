#include "conversion_walk.h"

namespace orv {

std::string_view nextChar(std::string_view text, std::size_t pos) {
    return pos + 1 < text.size() && gbk::isLeadByte(text[pos]) ? text.substr(pos, 2)
                                                               : std::string_view();
}

}  // namespace orv
