#include "settings/engine_switches.h"

#include <gtest/gtest.h>

#include "reading/conversion_flags.h"
#include "settings/saved_options.h"

namespace orv {
namespace {

TEST(EngineSwitches, TakeTheSettingsAndKeepTheDialogsOwn) {
    AppSettings s;
    s.markLeft = "[";
    s.markRight = "]";
    s.shangShengBianDiao = 1;
    s.yiQiBaBu = 0;
    s.splitLine = 12;
    s.lineWrapOn = 1;
    ReplacementSettings rules{true, {"lv", "lu"}};
    EngineSwitches sw;
    sw.notation = Notation::altNotation;
    fillEngineSwitches(sw, s, rules);
    EXPECT_EQ(sw.notation, Notation::altNotation);
    EXPECT_EQ(sw.markLeft, "[");
    EXPECT_EQ(sw.markRight, "]");
    EXPECT_TRUE(sw.thirdToneSandhi);
    EXPECT_FALSE(sw.yiQiBaBu);
    EXPECT_TRUE(sw.lineWrapOn);
    EXPECT_EQ(sw.wrapWidth, 12);
    EXPECT_TRUE(sw.replacementOn);
    EXPECT_EQ(sw.replacementRules, rules.rules);
}

TEST(Notation, KanaThenWubiThenTheAltNotation) {
    using N = Notation;
    struct Case {
        bool kana, wubi;
        int wubiVer;
        bool alt;
        N expected;
    } cases[] = {
        {false, false, 1, false, N::pinyin}, {false, false, 2, true, N::altNotation},
        {false, true, 1, false, N::wubi86},  {false, true, 2, true, N::wubi98},
        {false, true, 0, false, N::wubi98},  {true, true, 1, true, N::kana},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseNotation(c.kana, c.wubi, c.wubiVer, c.alt), c.expected)
            << c.kana << c.wubi << c.wubiVer << c.alt;
}

TEST(SavedOptions, NeverSavedGivesFirstRunOptions) {
    using namespace flag;
    EXPECT_EQ(restoredOptionFlags(-1), capitalize | traditional | spaces | toneMarks | letterForms);
    EXPECT_EQ(restoredOptionFlags(-1, true), capitalize | traditional | spaces);
}

TEST(SavedOptions, RestoresOneCapitalisationAndOneLayout) {
    using namespace flag;
    struct Case {
        std::uint32_t saved;
        std::uint32_t restored;
    } cases[] = {
        {markPolyphones | hanziLeft | hanziAbove | toneDigits,
         markPolyphones | hanziAbove | toneDigits},
        {capitalize | allCaps | firstLetter, capitalize},
        {allCaps | firstLetter | readingLeft, allCaps | readingLeft},
        {segmentation | bopomofo | hanziOnly, bopomofo | hanziOnly},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(restoredOptionFlags(static_cast<int>(c.saved)), c.restored) << c.saved;
}

}  // namespace
}  // namespace orv
