#include "kana/kana_annotator.h"

#include <gtest/gtest.h>

#include "doubles/recording_input_method.h"
#include "kana_test_text.h"
#include "reading/conversion_flags.h"

namespace orv::kana {
namespace {

using kana_test::gbk;
using kana_test::utf8;

struct DetectCase {
    const char* name;
    std::vector<RecordingInputMethod::Layout> layouts;
    const char* imeInputName;
    LayoutId found;  // 0: none
};

TEST(FindJapaneseIme, TakesTheFirstLayoutWhoseDescriptionHoldsTheName) {
    std::vector<RecordingInputMethod::Layout> many;
    for (LayoutId id = 1; id <= 20; ++id)
        many.push_back({id, "US keyboard", false});
    many.push_back({21, "Japanese IME Standard", true});
    const DetectCase cases[] = {
        {"first match",
         {{1, ""}, {2, "Microsoft IME Standard 2002"}, {3, "IME Standard"}},
         "IME Standard",
         2},
        {"no match", {{1, "Pinyin"}, {2, "Wubi"}}, "IME Standard", 0},
        {"the name is a part, by case", {{1, "ime standard"}}, "IME Standard", 0},
        {"an empty name matches any description", {{1, ""}, {2, "Pinyin"}}, "", 2},
        {"only twenty layouts are looked at", many, "IME Standard", 0},
    };
    for (const DetectCase& c : cases) {
        RecordingInputMethod ime;
        ime.layouts = c.layouts;
        ime.active = 99;
        const std::optional<JapaneseIme> found = findJapaneseIme(ime, c.imeInputName);
        EXPECT_EQ(found ? found->layout : 0u, c.found) << c.name;
        if (found) {
            EXPECT_EQ(found->startLayout, 99u) << c.name;
        }
        EXPECT_EQ(std::count(ime.calls.begin(), ime.calls.end(), "open"), found ? 1 : 0) << c.name;
    }
}

TEST(FindJapaneseIme, ALayoutWithoutInputContextIsNoUse) {
    RecordingInputMethod ime;
    ime.layouts = {{2, "IME Standard"}};
    ime.contextAvailable = false;
    EXPECT_FALSE(findJapaneseIme(ime, "IME Standard"));
    EXPECT_EQ(makeKanaAnnotator(ime, "IME Standard"), nullptr);
}

// The annotator as the conversion driver calls it in kana mode.
class Annotator : public ::testing::Test {
  protected:
    Annotator() {
        ime.layouts = {{1, ""}, {2, "IME Standard"}};
        ime.active = 1;
        ime.candidates[gbk("切符")] = {gbk("きっぷ")};
        annotator = makeKanaAnnotator(ime, "IME Standard");
        switches.notation = Notation::kana;
        options.external = annotator.get();
    }

    std::string run(const CharDictionary& dict, const std::string& text, std::uint32_t flags) {
        std::string input = gbk(text);
        ConversionSession session;
        return utf8(runConversion(dict, switches, session, input, flags, options));
    }

    RecordingInputMethod ime;
    std::unique_ptr<KanaAnnotator> annotator;
    EngineSwitches switches;
    DriverOptions options;
};

TEST_F(Annotator, RomajiComeFromTheTablesOfTheConversion) {
    ASSERT_NE(annotator, nullptr);
    CharDictionary shipped;
    shipped.kanaReadings = kana_test::romajiTableText();
    CharDictionary edited;
    edited.kanaReadings = gbk("きkhi\nぷpoo\n");
    const std::uint32_t beside = flag::hanziOnly | flag::hanziLeft;
    EXPECT_EQ(run(shipped, "切符", beside), "切符(kippu)\r\n");
    EXPECT_EQ(run(edited, "切符", beside), "切符(khippoo)\r\n");
    EXPECT_EQ(run(edited, "切符", flag::hanziLeft), "切符(きっぷ)\r\n");
}

TEST_F(Annotator, TheMarksSetLaterApplyToLaterConversions) {
    ASSERT_NE(annotator, nullptr);
    const CharDictionary dict;
    annotator->setMarks({"[", "]", "{", "}"});
    EXPECT_EQ(run(dict, "切符", flag::readingLeft), "{きっぷ[切符]}\r\n");
}

}  // namespace
}  // namespace orv::kana
