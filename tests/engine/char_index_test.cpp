#include "dictionary/char_index.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// Every two-byte code from the lowest lead byte to the highest: the index
// answers first positions and repeats for all of them, and nothing else.
TEST(CharIndex, FirstOccurrenceAndRepeatsOverTheWholeCodeRange) {
    const unsigned codes[] = {0x8140, 0x8141, 0xB0A1, 0xD6D0, 0xFEFE, 0xFE4F};
    std::string text = "ab";
    for (unsigned code : codes) {
        text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    text += "\xD6\xD0\xFE\xFE";  // 中 and FEFE again
    CharIndex index;
    index.build(text);
    for (std::size_t k = 0; k < std::size(codes); ++k) {
        EXPECT_EQ(index.first(codes[k]), 2 + 2 * k) << std::hex << codes[k];
        const bool twice = codes[k] == 0xD6D0 || codes[k] == 0xFEFE;
        EXPECT_EQ(index.repeated(codes[k]), twice) << std::hex << codes[k];
    }
    for (unsigned code = 0x8000; code <= 0xFFFF; ++code) {
        bool listed = false;
        for (unsigned c : codes)
            listed = listed || c == code;
        if (listed) continue;
        EXPECT_EQ(index.first(code), CharIndex::none) << std::hex << code;
        EXPECT_FALSE(index.repeated(code)) << std::hex << code;
    }
    EXPECT_EQ(index.first(0x6162), CharIndex::none) << "ASCII is no two-byte character";
}

}  // namespace
}  // namespace orv
