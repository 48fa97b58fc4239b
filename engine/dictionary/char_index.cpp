#include "dictionary/char_index.h"

#include "text/gbk.h"

namespace orv {

void CharIndex::build(std::string_view text) {
    firstPos_.assign(gbk::twoByteCodes, none);
    repeated_.assign(gbk::twoByteCodes, false);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (gbk::isLeadByte(text[i]) && i + 1 < n) {
            std::uint32_t& slot = firstPos_[gbk::codeSlot(gbk::code(text, i))];
            if (slot == none)
                slot = static_cast<std::uint32_t>(i);
            else
                repeated_[gbk::codeSlot(gbk::code(text, i))] = true;
            i += 2;
        } else {
            ++i;
        }
    }
}

}  // namespace orv
