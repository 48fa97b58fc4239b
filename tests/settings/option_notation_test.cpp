#include "settings/option_notation.h"

#include <gtest/gtest.h>

#include "reading/conversion_flags.h"

namespace orv {
namespace {

using N = Notation;

// Each notation with the switches that choose it.
struct Chosen {
    N notation;
    NotationSwitches switches;
};
constexpr Chosen kNotations[] = {
    {N::pinyin, {}},
    {N::bopomofo, {}},
    {N::altNotation, {.altNotation = true}},
    {N::wubi86, {.wubiCodes = true, .wubiVer = 1}},
    {N::wubi98, {.wubiCodes = true, .wubiVer = 2}},
    {N::kana, {.kanaMode = true}},
};

// Words with and without the 注音符号 bit, next to bits that must not move.
constexpr std::uint32_t kWords[] = {
    0,
    flag::bopomofo,
    flag::toneMarks | flag::spaces | flag::readingAbove,
    flag::bopomofo | flag::toneMarks | flag::toneDigits | flag::hanziOnly,
    0xFFFFFFFFu & ~flag::bopomofo,
    0xFFFFFFFFu,
};

TEST(OptionNotation, EveryNotationSurvivesTheOptionWord) {
    for (const Chosen& c : kNotations) {
        for (std::uint32_t word : kWords) {
            const std::uint32_t stored = flagsFor(c.notation, word);
            EXPECT_EQ(notationOf(stored, c.switches), c.notation)
                << static_cast<int>(c.notation) << " word " << std::hex << word;
            // Only the notation's own bit may change.
            EXPECT_EQ(stored & ~flag::bopomofo, word & ~flag::bopomofo);
        }
    }
}

TEST(OptionNotation, EveryOptionWordSurvivesItsNotation) {
    // A stored word read as a notation and written back is the same word,
    // also when kana, Wubi or 澜星注式 win over a ticked 注音符号 box.
    for (const Chosen& c : kNotations)
        for (std::uint32_t word : kWords)
            EXPECT_EQ(flagsFor(notationOf(word, c.switches), word), word)
                << static_cast<int>(c.notation) << " word " << std::hex << word;
}

TEST(OptionNotation, TheBitChoosesOnlyBetweenPinyinAndBopomofo) {
    struct Case {
        std::uint32_t word;
        NotationSwitches switches;
        N expected;
    } cases[] = {
        {flag::toneMarks, {}, N::pinyin},
        {flag::bopomofo | flag::toneMarks, {}, N::bopomofo},
        {flag::bopomofo, {.altNotation = true}, N::altNotation},
        {flag::bopomofo, {.wubiCodes = true, .wubiVer = 2, .altNotation = true}, N::wubi98},
        {flag::bopomofo, {.kanaMode = true, .wubiCodes = true}, N::kana},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notationOf(c.word, c.switches), c.expected) << std::hex << c.word;
    // Turning to pinyin clears the bit that turning to 注音符号 set.
    EXPECT_EQ(flagsFor(N::pinyin, flagsFor(N::bopomofo, flag::spaces)), flag::spaces);
}

}  // namespace
}  // namespace orv
