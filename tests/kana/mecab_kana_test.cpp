// Kana mode end to end: MeCab with Debian's IPA dictionary as the input
// method, the shipped romaji table (dat/e1.dat).
#include <gtest/gtest.h>

#include "dictionary/dictionary_loader.h"
#include "kana/kana_annotator.h"
#include "kana/mecab/mecab_input_method.h"
#include "kana_test_text.h"
#include "reading/conversion_flags.h"

namespace orv::kana {
namespace {

using kana_test::gbk;
using kana_test::utf8;

class RealDictionary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ime = new MecabInputMethod();
        SilentReporter reporter;
        dict = new CharDictionary();
        loadDictionary(*dict, ORVALIS_SOURCE_DIR, {}, reporter);
    }
    static void TearDownTestSuite() {
        delete ime;
        delete dict;
    }

    void SetUp() override {
        if (!ime->available()) GTEST_SKIP() << "MeCab: " << ime->loadError();
        annotator = makeKanaAnnotator(*ime, "IME Standard");
        ASSERT_NE(annotator, nullptr);
    }

    std::string convert(const char* text, std::uint32_t flags) {
        return utf8(annotator->convert(*dict, gbk(text), flags));
    }

    static MecabInputMethod* ime;
    static CharDictionary* dict;
    std::unique_ptr<KanaAnnotator> annotator;
};

MecabInputMethod* RealDictionary::ime = nullptr;
CharDictionary* RealDictionary::dict = nullptr;

TEST_F(RealDictionary, TheLayerIsFoundByTheDefaultImeInputName) {
    EXPECT_EQ(ime->installedLayouts(20).size(), 2u);
    EXPECT_EQ(annotator->japaneseIme().layout, MecabInputMethod::japaneseLayout);
    EXPECT_EQ(annotator->japaneseIme().startLayout, MecabInputMethod::keyboardLayout);
}

struct EndToEndCase {
    const char* text;
    std::uint32_t flags;
    const char* expected;
};

TEST_F(RealDictionary, ConvertsJapanese) {
    const std::uint32_t romaji = flag::hanziOnly;
    const EndToEndCase cases[] = {
        {"漢字", 0, "かんじ\r\n"},
        {"送る", flag::hanziLeft, "送(おく)る\r\n"},
        {"手紙を送った。", flag::hanziLeft, "手紙(てがみ)を送(おく)った。\r\n"},
        {"今日", flag::toneMarks, "きょう|こんにち\r\n"},
        {"Hello, 日本語です！", flag::hanziLeft, "Hello, 日本語(にほんご)です！\r\n"},
        {"切符", romaji, "kippu\r\nきっぷ\r\n"},
        {"切符", romaji | flag::hanziLeft, "切符(kippu)\r\n"},
        {"新聞", romaji | flag::hanziLeft, "新聞(shinbun)\r\n"},
        {"私は学生です", romaji | flag::hanziLeft,
         "私(watashi)は(wa)学生(gakusei)で(de)す(su)\r\n"},
        {"们", flag::hanziLeft, "们\r\n"},  // a hanzi MeCab does not know
    };
    for (const EndToEndCase& c : cases)
        EXPECT_EQ(convert(c.text, c.flags), c.expected) << c.text;
}

TEST_F(RealDictionary, ReverseConversionListsWholeEntriesInHiragana) {
    const std::optional<std::vector<std::string>> list = ime->reverseConversion(gbk("今日"));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, gbk(std::vector<std::string>{"きょう", "こんにち"}));
    // An inflected form is no entry: MeCab's analyses read it.
    const auto inflected = ime->reverseConversion(gbk("送った"));
    ASSERT_TRUE(inflected && !inflected->empty());
    EXPECT_EQ(inflected->front(), gbk("おくった"));
    // A reading that GBK holds only as katakana stays katakana.
    const auto foreign = ime->reverseConversion(gbk("ヴァイオリン"));
    ASSERT_TRUE(foreign);
    for (const std::string& reading : *foreign)
        EXPECT_EQ(utf8(reading).rfind("ヴ", 0), 0u) << utf8(reading);
}

}  // namespace
}  // namespace orv::kana
