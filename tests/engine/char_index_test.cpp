#include "dictionary/char_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "reading/polyphone.h"
#include "text/gbk.h"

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

// The blocks of a phrase text kept unparsed, joined by character, are what a
// walk through the text collects: blocks in text order, the ones in front
// first, a "." that is the second byte of a character opening nothing, empty
// blocks and a key at the very end adding nothing.
TEST(PhraseBlockIndex, JoinsWhatAWalkThroughTheTextCollects) {
    const std::string pieces[] = {".", "\xD0\xD0", "\xD2\xF8", "\xD0.", "\n",   "\r\n",
                                  " ", "hang2",    "..",       "a",     "\xD0", ".\xD0\xD0\n"};
    // 行, 银, the character whose second byte is ".", and one never there.
    const unsigned codes[] = {0xD0D0, 0xD2F8, 0xD02E, 0xB0A1};
    std::mt19937 rng(1812);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    int found = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int k = static_cast<int>(rng() % 40); k > 0; --k)
            text += pieces[pick(rng)];
        PhraseBlockIndex index;
        index.build(text);
        ASSERT_TRUE(index.builtFor(text));
        for (unsigned code : codes) {
            const char ch[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            std::string storage;
            const std::string_view records = index.records(code, text, storage);
            ASSERT_EQ(records, scanPhraseBlocks(text, std::string_view(ch, 2)))
                << round << " " << std::hex << code;
            found += !records.empty();
        }
    }
    EXPECT_GT(found, 1000);  // the texts do hold blocks
    PhraseBlockIndex unbuilt;
    std::string storage;
    EXPECT_TRUE(unbuilt.records(0xD0D0, ".\xD0\xD0\nx", storage).empty());
    EXPECT_FALSE(unbuilt.builtFor(""));
}

}  // namespace
}  // namespace orv
