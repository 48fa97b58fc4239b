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
    sw.altNotation = true;
    fillEngineSwitches(sw, s, rules, false);
    EXPECT_TRUE(sw.altNotation);
    EXPECT_EQ(sw.markLeft, "[");
    EXPECT_EQ(sw.markRight, "]");
    EXPECT_TRUE(sw.thirdToneSandhi);
    EXPECT_FALSE(sw.yiQiBaBu);
    EXPECT_TRUE(sw.lineWrapOn);
    EXPECT_EQ(sw.wrapWidth, 12);
    EXPECT_TRUE(sw.replacementOn);
    EXPECT_EQ(sw.replacementRules, rules.rules);
    EXPECT_EQ(sw.wubiVersion, 0);
}

TEST(EngineSwitches, WubiVersionOnlyWithTheCheckBox) {
    struct Case {
        int wubiVer;
        bool checkBox;
        int expected;
    } cases[] = {{1, false, 0}, {2, false, 0}, {1, true, 1}, {2, true, 2}, {0, true, 2}};
    for (const Case& c : cases) {
        AppSettings s;
        s.wubiVer = c.wubiVer;
        EngineSwitches sw;
        fillEngineSwitches(sw, s, {}, c.checkBox);
        EXPECT_EQ(sw.wubiVersion, c.expected) << c.wubiVer << " " << c.checkBox;
    }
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
