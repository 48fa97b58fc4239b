#include "conversion/converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hanzi.h"
#include "reading/conversion_flags.h"
#include "text/gbk.h"

namespace orv {
namespace {

using namespace flag;

class RecordingProgress final : public Progress {
  public:
    void show(int maximum) override { events.push_back("show " + std::to_string(maximum)); }
    void setPosition(int position) override { events.push_back(std::to_string(position)); }
    void hide() override { events.push_back("hide"); }
    std::vector<std::string> events;
};

// Maps 說 to 说 and nothing else, and remembers that it was asked.
class FakeMapper final : public SimplifiedMapper {
  public:
    std::string toSimplified(std::string_view text) const override {
        ++calls;
        std::string out(text);
        for (std::size_t i = 0; i + 1 < out.size();) {
            if (out.compare(i, 2, hz::shuoT) == 0) out.replace(i, 2, hz::shuo);
            i += gbk::isLeadByte(out[i]) ? 2 : 1;
        }
        return out;
    }
    mutable int calls = 0;
};

class Convert : public ::testing::Test {
  protected:
    Convert() {
        dict_.charReadings = hz::zhong + "zhong1\n" + hz::wen + "wen2\n" + hz::yin + "yin2\n" +
                             hz::hang + " xing2\r\n" + hz::jia + "jia1\n" + hz::huang + "huang2\n" +
                             hz::ge + "ge4\n" + hz::yi + "yi1\n" + hz::qi + "qi1\n" + hz::ba +
                             "ba1\n" + hz::bu + "bu4\n" + hz::hao + "hao3\n" + hz::de + "de\n" +
                             hz::kan + "kan4\n" + hz::shuo + "shuo1\n" + hz::da + "da4";
        reindex(dict_);
    }

    std::string convert(std::string_view input, std::uint32_t flags) {
        const ConversionContext ctx{dict_, switches_, &mapper_, &progress_, &polyphoneChars_};
        std::string out = "stale";
        EXPECT_TRUE(convertVavaza(ctx, input, flags, out));
        return out;
    }

    CharDictionary dict_;
    EngineSwitches switches_;
    FakeMapper mapper_;
    RecordingProgress progress_;
    std::string polyphoneChars_ = "stale";
};

TEST_F(Convert, PhraseRecordsSettleAPolyphonicCharacter) {
    dict_.polyphonePhrases[hz::hang] = "\nhang2 " + hz::yin + hz::hang + " " + hz::hang + hz::jia;
    EXPECT_EQ(convert(hz::yin + hz::hang, toneDigits), "yin2hang2");
    EXPECT_EQ(polyphoneChars_, hz::hang);
    EXPECT_EQ(convert(hz::hang + hz::jia, toneDigits), "hang2jia1");
    EXPECT_EQ(convert(hz::zhong + hz::hang, toneDigits), "zhong1xing2");
    EXPECT_EQ(convert(hz::hang, toneDigits), "xing2");
    EXPECT_EQ(polyphoneChars_, hz::hang);
}

TEST_F(Convert, APhraseCountsOnlyAsAWholeWordOfTheRecords) {
    struct Case {
        const char* name;
        std::string records;
        std::string reading;
    } cases[] = {
        {"inside a longer word", "\nhang2 " + hz::da + hz::yin + hz::hang + hz::jia, "xing2"},
        {"longer word before", "\nhang2 " + hz::da + hz::yin + hz::hang, "xing2"},
        {"longer word after", "\nhang2 " + hz::yin + hz::hang + hz::jia, "xing2"},
        {"later whole occurrence",
         "\nhang2 " + hz::da + hz::yin + hz::hang + " " + hz::yin + hz::hang, "hang2"},
        {"line without space", "\n" + hz::yin + hz::hang, "xing2"},
    };
    for (const Case& c : cases) {
        dict_.polyphonePhrases[hz::hang] = c.records;
        EXPECT_EQ(convert(hz::yin + hz::hang, toneDigits), "yin2" + c.reading) << c.name;
    }
}

TEST_F(Convert, LongerPhraseWindowsAreTriedFirst) {
    dict_.polyphonePhrases[hz::hang] =
        "\nhang2 " + hz::yin + hz::hang + "\nxing2 " + hz::yin + hz::hang + hz::jia;
    EXPECT_EQ(convert(hz::yin + hz::hang + hz::jia, toneDigits), "yin2xing2jia1");
    // A window with a space or TAB in it is never tried.
    dict_.polyphonePhrases[hz::hang] = "\nhang2 " + hz::hang + " x " + hz::hang + "\tx";
    EXPECT_EQ(convert(hz::hang + " x", toneDigits), "xing2 x");
    EXPECT_EQ(convert(hz::hang + "\tx", toneDigits), "xing2\tx");
}

// 黄 (BB C6) lies across 一 and 七 (D2 BB C6 DF): no search may find it there.
TEST_F(Convert, SearchesMatchOnlyWhereACharacterStarts) {
    for (bool sandhi : {true, false}) {
        switches_.yiQiBaBu = sandhi;
        EXPECT_EQ(convert(hz::huang + hz::ge, toneDigits), "huang2ge4");
    }
}

TEST_F(Convert, SpacingRules) {
    const std::pair<std::string, std::string> cases[] = {
        {hz::zhong + hz::wen + ",abc", "zhong wen,abc"},
        {hz::zhong + ".", "zhong."},
        {hz::zhong + "!", "zhong!"},
        {hz::zhong + "&", "zhong&"},
        {hz::zhong + "?", "zhong ?"},
        {hz::zhong + " ,", "zhong  ,"},
        {"ab" + hz::zhong, "ab zhong "},
        {"a\n" + hz::zhong, "a\nzhong "},
        {"," + hz::zhong + ",", ", zhong,"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(convert(in, spaces), out) << in;
}

TEST_F(Convert, HanziOnlyKeepsNothingButReadingsAndLineFeeds) {
    EXPECT_EQ(convert("a" + hz::zhong + "1,\r\n" + hz::wen + "b\n", hanziOnly | toneDigits),
              "zhong1\nwen2\n");
    EXPECT_EQ(convert("x" + hz::zhong + "y", hanziOnly | spaces), "zhong ");
}

TEST_F(Convert, ToneDigitsGiveAReadingWithoutDigitAFive) {
    EXPECT_EQ(convert(hz::hao + hz::de, toneDigits), "hao3de5");
    EXPECT_EQ(convert(hz::hao + hz::de, 0), "haode");
}

TEST_F(Convert, CharactersWithoutEntryPassThrough) {
    const std::string last = hz::da;  // on the table's last line, with no line end
    EXPECT_EQ(convert(hz::zhang + last + hz::shuoT, capitalize | firstLetter),
              hz::zhang + last + hz::shuoT);
    EXPECT_EQ(convert(hz::shuoT + "f", allCaps), hz::shuoT + "f");
    EXPECT_EQ(convert(hz::zhong + "\xD6", toneDigits), "zhong1\xD6");
    // Phrase records alone do not make a reading.
    dict_.polyphonePhrases[hz::zhang] = "\nzhang1 " + hz::zhang + hz::da;
    EXPECT_EQ(convert(hz::zhang + hz::da, 0), hz::zhang + hz::da);
    EXPECT_EQ(polyphoneChars_, "");
}

TEST_F(Convert, ReadingsAreFormatted) {
    EXPECT_EQ(convert(hz::zhong + hz::hao, toneMarks | capitalize | spaces),
              "Zh\xA8\xADng H\xA8\xA3o ");  // Zhōng Hǎo
    EXPECT_EQ(convert(hz::zhong + hz::hang, firstLetter | allCaps), "ZX");
}

TEST_F(Convert, ReplacementRulesReachEveryReading) {
    switches_.replacementOn = true;
    switches_.replacementRules = {"zhong", "jung", hz::zhang, "zhang?", "ng", "NG"};
    EXPECT_EQ(convert(hz::zhong + hz::zhang + hz::wen, toneDigits), "juNG1zhaNG?wen2");
    switches_.replacementOn = false;
    EXPECT_EQ(convert(hz::zhong + hz::zhang, toneDigits), "zhong1" + hz::zhang);
}

// Runs of characters are written in one piece; readings of any length keep
// their order, also those longer than the piece.
TEST_F(Convert, LongReadingsInARunKeepTheirPlace) {
    switches_.replacementOn = true;
    const std::string longer(2000, 'w'), middle(600, 'm');
    switches_.replacementRules = {"zhong1", longer, "wen2", middle};
    std::string text, expected;
    for (int k = 0; k < 6; ++k) {
        text += hz::zhong + hz::wen + hz::hao;
        expected += longer + " " + middle + " hao3 ";
    }
    EXPECT_EQ(convert(text, toneDigits | spaces), expected);
}

TEST_F(Convert, DoubledCharacterTakesItsSecondReadingFromThePhrase) {
    dict_.polyphonePhrases[hz::kan] = "\nkan4 " + hz::kan + hz::kan + "kan5 " + hz::hao + hz::kan;
    EXPECT_EQ(convert(hz::kan + hz::kan, toneDigits | spaces), "kan4 kan5 ");
    EXPECT_EQ(convert(hz::kan + hz::kan + hz::kan, toneDigits), "kan4kan5kan4");
    EXPECT_EQ(convert(hz::kan + hz::kan, toneMarks | toneDigits), "k\xA8\xA4n4kan5");  // kàn4 kan5
    // No reading after the phrase: the second character is read on its own.
    dict_.polyphonePhrases[hz::kan] = "\nkan1 " + hz::kan + hz::kan;
    EXPECT_EQ(convert(hz::kan + hz::kan, toneDigits), "kan1kan1");
}

class WubiConvert : public Convert {
  protected:
    WubiConvert() {
        dict_.wubiCodes = hz::zhong + " khk,khk\r\n" + hz::jia + " peu,pe\r\n" + hz::wen +
                          " yygy\r\n" + hz::hang + " tfhh,tgs";
        reindex(dict_);
        dict_.polyphonePhrases[hz::jia] = "\njie5 " + hz::zhong + hz::jia;
    }
};

TEST_F(WubiConvert, CodesForEitherVersion) {
    switches_.notation = Notation::wubi86;
    EXPECT_EQ(convert(hz::zhong + hz::jia + hz::wen + hz::da, toneDigits), "khkpeuyygy" + hz::da);
    EXPECT_EQ(convert(hz::hang, 0), "");
    EXPECT_TRUE(polyphoneChars_.empty());
    switches_.notation = Notation::wubi98;
    EXPECT_EQ(convert(hz::zhong + hz::jia + hz::wen + hz::hang, spaces), "khk pe yygy  ");
}

TEST_F(WubiConvert, CaseStepInFull) {
    switches_.notation = Notation::wubi86;
    const std::pair<std::uint32_t, std::string> cases[] = {
        {capitalize, "KhkPeu"},
        {allCaps, "KHKPEU"},
        {0, "khkpeu"},
        {firstLetter | capitalize, "KP"},
    };
    for (const auto& [flags, out] : cases)
        EXPECT_EQ(convert(hz::zhong + hz::jia, flags), out) << flags;
    EXPECT_EQ(convert(hz::wen, letterForms), "yy\xA8\xC0y");  // yyɡy
    switches_.replacementOn = true;
    switches_.replacementRules = {"khk", "K"};
    EXPECT_EQ(convert(hz::zhong + hz::jia, 0), "Kpeu");
}

TEST_F(Convert, TraditionalCharactersAreMappedFirst) {
    EXPECT_EQ(convert(hz::shuoT + "f", traditional | toneDigits), "shuo1f");
    EXPECT_EQ(mapper_.calls, 1);
    EXPECT_EQ(convert(hz::shuoT, toneDigits), hz::shuoT);
    EXPECT_EQ(mapper_.calls, 1);
}

TEST_F(Convert, ProgressAdvancesInTenths) {
    convert(std::string(100, 'a'), 0);
    EXPECT_EQ(progress_.events, (std::vector<std::string>{"show 10", "2", "3", "4", "5", "6", "7",
                                                          "8", "9", "10", "hide"}));
}

TEST_F(Convert, EmptyInputGivesEmptyResultAndHidesTheBar) {
    EXPECT_EQ(convert("", spaces | toneDigits), "");
    EXPECT_EQ(polyphoneChars_, "");
    EXPECT_EQ(progress_.events, (std::vector<std::string>{"show 10", "hide"}));
}

}  // namespace
}  // namespace orv
