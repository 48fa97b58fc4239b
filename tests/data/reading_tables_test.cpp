// The shipped reading tables: e3/e6 (a reading for every character), e2/e5
// (phrase blocks), the third-tone word list, and what they give a user.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codec/text_codec.h"
#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "dictionary/scrambled_file.h"
#include "labelled_sentences.h"
#include "measure.h"
#include "reading/conversion_flags.h"
#include "reading/polyphone.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace orv {
namespace {

const std::filesystem::path kDat = ORVALIS_DAT_DIR;

// Standard Mandarin syllables (without tone), by initial.
const std::set<std::string>& syllables() {
    static const std::set<std::string> all = [] {
        const std::array<std::pair<const char*, const char*>, 24> table{{
            {"", "a o e ai ei ao ou an en ang eng er m n ng hm hng"},
            {"b", "a o ai ei ao an en ang eng i ie iao ian in ing u"},
            {"p", "a o ai ei ao ou an en ang eng i ie iao ian in ing u"},
            {"m", "a o e ai ei ao ou an en ang eng i ie iao iu ian in ing u"},
            {"f", "a o ei ou an en ang eng u"},
            {"d", "a e ai ei ao ou an en ang eng ong i ia ie iao iu ian ing u uo ui uan un"},
            {"t", "a e ai ei ao ou an ang eng ong i ie iao ian ing u uo ui uan un"},
            {"n", "a e ai ei ao ou an en ang eng ong i ie iao iu ian in iang ing u uo uan un v ve"},
            {"l",
             "a o e ai ei ao ou an ang eng ong i ia ie iao iu ian in iang ing u uo uan un v ve"},
            {"g", "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
            {"k", "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
            {"h", "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
            {"j", "i ia ie iao iu ian in iang ing iong u ue uan un"},
            {"q", "i ia ie iao iu ian in iang ing iong u ue uan un"},
            {"x", "i ia ie iao iu ian in iang ing iong u ue uan un"},
            {"zh", "a e i ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
            {"ch", "a e i ai ao ou an en ang eng ong u ua uo uai ui uan un uang"},
            {"sh", "a e i ai ei ao ou an en ang eng u ua uo uai ui uan un uang"},
            {"r", "e i ao ou an en ang eng ong u ua uo ui uan un"},
            {"z", "a e i ai ei ao ou an en ang eng ong u uo ui uan un"},
            {"c", "a e i ai ao ou an en ang eng ong u uo ui uan un"},
            {"s", "a e i ai ei ao ou an en ang eng ong u uo ui uan un"},
            {"y", "a o e ao ou an in ang ing ong i u ue uan un"},
            {"w", "a o ai ei an en ang eng u"},
        }};
        std::set<std::string> out;
        for (const auto& [initial, finals] : table) {
            std::string_view rest = finals;
            while (!rest.empty()) {
                const std::size_t sp = rest.find(' ');
                out.insert(std::string(initial) + std::string(rest.substr(0, sp)));
                rest = sp == std::string_view::npos ? "" : rest.substr(sp + 1);
            }
        }
        // Rare but attested syllables of single characters.
        for (const char* s : {"yo",  "lo",  "den", "nou",  "dia", "kei",  "shei",  "cei",
                              "zei", "tei", "nun", "fiao", "rua", "lia",  "biang", "pou",
                              "sei", "gei", "hei", "nei",  "pei", "zhei", "dei",   "shua"})
            out.insert(s);
        return out;
    }();
    return all;
}

bool isSyllable(std::string_view r) {
    if (r.size() < 2 || r.back() < '1' || r.back() > '5') return false;
    return syllables().count(std::string(r.substr(0, r.size() - 1))) != 0;
}

std::string unscrambled(const char* name) {
    std::string text;
    EXPECT_EQ(readScrambledFile(text, kDat / name), ScrambledRead::ok) << name;
    return text;
}

CharDictionary load(bool big5) {
    CharDictionary dict;
    SilentReporter reporter;
    loadDictionary(dict, kDat.parent_path(), LoadOptions{big5, false}, reporter);
    return dict;
}

const CharDictionary& standardTables() {
    static const CharDictionary dict = load(false);
    return dict;
}

const CharDictionary& big5Tables() {
    static const CharDictionary dict = load(true);
    return dict;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.push_back(gbk::trim(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const std::size_t sp = line.find(' ');
        if (sp != 0) out.push_back(line.substr(0, sp));
        if (sp == std::string_view::npos) break;
        line.remove_prefix(sp + 1);
    }
    return out;
}

class ReadingLines : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadingLines, EveryGb2312HanziHasAWellFormedReading) {
    const CharDictionary& dict =
        std::string_view(GetParam()) == "e6.dat" ? big5Tables() : standardTables();
    int checked = 0;
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail >= 0xFA) continue;  // unassigned in GB2312
            const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
            const auto line = tableLine(dict.charIndex, dict.charReadings, ch);
            ASSERT_TRUE(line) << gbkToUtf8(ch) << " has no reading";
            EXPECT_TRUE(isSyllable(gbk::trim(*line))) << gbkToUtf8(ch) << gbkToUtf8(*line);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6763);
}

TEST_P(ReadingLines, LinesAreACharacterAndASyllableAndCoverNearlyAllOfGbk) {
    std::set<std::string> keys;
    const std::string text = unscrambled(GetParam());
    for (std::string_view line : lines(text)) {
        if (line.empty()) continue;
        ASSERT_GE(line.size(), 4u);
        const std::string ch(line.substr(0, 2));
        ASSERT_TRUE(gbk::isLeadByte(ch[0])) << line;
        EXPECT_TRUE(isSyllable(line.substr(2))) << gbkToUtf8(line);
        EXPECT_TRUE(keys.insert(ch).second) << gbkToUtf8(ch) << " listed twice";
    }
    // GBK encodes 20,924 hanzi; a few dozen rare compatibility forms have no
    // single-syllable reading in any source.
    EXPECT_GE(keys.size(), 20890u);
    EXPECT_LE(keys.size(), 20924u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ReadingLines, ::testing::Values("e3.dat", "e6.dat"));

class PhraseBlocks : public ::testing::TestWithParam<const char*> {};

// Each phrase is 2-4 characters holding its key, every character has a
// reading, and the phrase on its own gives the key the reading of its line:
// so no phrase is listed under two readings and no phrase is shadowed.
TEST_P(PhraseBlocks, EveryPhraseHoldsItsKeyAndSettlesItOnItsOwn) {
    const bool big5 = std::string_view(GetParam()) == "e5.dat";
    const CharDictionary& dict = big5 ? big5Tables() : standardTables();
    ASSERT_GT(dict.polyphonePhrases.size(), 1000u);
    std::size_t phrases = 0;
    for (const auto& [key, record] : dict.polyphonePhrases) {
        ASSERT_EQ(key.size(), 2u);
        for (std::string_view line : lines(record)) {
            if (line.empty()) continue;
            const auto tokens = words(line);
            ASSERT_TRUE(isSyllable(tokens[0])) << gbkToUtf8(key) << " " << tokens[0];
            for (std::size_t t = 1; t < tokens.size(); ++t) {
                const std::string_view phrase = tokens[t];
                const std::string shown = gbkToUtf8(phrase);
                ASSERT_TRUE(phrase.size() >= 4 && phrase.size() <= 8 && phrase.size() % 2 == 0)
                    << shown;
                const std::size_t pos = gbk::find(phrase, key);
                ASSERT_NE(pos, gbk::npos) << shown << " lacks " << gbkToUtf8(key);
                for (std::size_t i = 0; i < phrase.size(); i += 2) {
                    ASSERT_TRUE(gbk::isLeadByte(phrase[i])) << shown;
                    EXPECT_TRUE(tableLine(dict.charIndex, dict.charReadings, phrase.substr(i, 2)))
                        << shown << ": a character without reading";
                }
                const auto got =
                    resolvePolyphone(dict, PhraseTable::standard, key, phrase, pos, nullptr);
                ASSERT_TRUE(got) << shown;
                EXPECT_EQ(got->reading, tokens[0]) << shown;
                ++phrases;
            }
        }
    }
    EXPECT_GT(phrases, 5000u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PhraseBlocks, ::testing::Values("e2.dat", "e5.dat"));

TEST(ScrambledTables, ReadBackAndScrambleToTheSameBytes) {
    for (const char* name : {"e2.dat", "e3.dat", "e5.dat", "e6.dat"}) {
        const auto bytes = readFileBytes(kDat / name);
        ASSERT_TRUE(bytes) << name;
        const auto text = unscrambleText(*bytes);
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(text->size() + 4, bytes->size()) << name << " holds a NUL byte";
        EXPECT_EQ(scrambleText(*text), *bytes) << name;
    }
}

TEST(ThirdToneList, IsTwoCharacterWordsOfThirdToneSyllables) {
    std::string text;
    ASSERT_TRUE(readPlainFile(kDat / "shangshengbiandiao.txt", text));
    const CharDictionary& dict = standardTables();
    std::size_t count = 0;
    for (std::string_view line : lines(text)) {
        if (line.empty()) continue;
        ASSERT_EQ(line.size(), 4u) << gbkToUtf8(line);
        for (std::size_t i = 0; i < 4; i += 2)
            EXPECT_TRUE(tableLine(dict.charIndex, dict.charReadings, line.substr(i, 2)))
                << gbkToUtf8(line);
        ++count;
    }
    EXPECT_GT(count, 500u);
    EXPECT_TRUE(gbk::contains(text, "\xC3\xC0\xBA\xC3"));   // 美好
    EXPECT_TRUE(gbk::contains(text, "\xC0\xCF\xCA\xF3"));   // 老鼠
    EXPECT_FALSE(gbk::contains(text, "\xBD\xE3\xBD\xE3"));  // 姐姐: jie3 jie5
}

struct Reading {
    const char* utf8;      // the text a user converts
    const char* expected;  // 中(zhong1) layout
};

std::string convert(const CharDictionary& dict, std::string_view utf8) {
    EngineSwitches switches;
    ConversionContext ctx{dict, switches};
    std::string out;
    convertVavaza(ctx, utf8ToGbk(utf8).bytes, flag::hanziLeft | flag::toneDigits, out);
    return gbkToUtf8(out);
}

// Phrases settle the common polyphones; 一 and 不 keep their own tones in
// the tables and change by the 一七八不 rule only where no phrase holds them.
TEST(ShippedReadings, SettleCommonPolyphonesInContext) {
    const Reading cases[] = {
        {"银行行长", "银(yin2)行(hang2)行(hang2)长(zhang3)"},
        {"长大了", "长(zhang3)大(da4)了(le5)"},
        {"了解", "了(liao3)解(jie3)"},
        {"为了重新", "为(wei4)了(le5)重(chong2)新(xin1)"},
        {"重要的目的", "重(zhong4)要(yao4)的(de5)目(mu4)的(di4)"},
        {"一个不对", "一(yi2)个(ge4)不(bu2)对(dui4)"},
        {"第一次", "第(di4)一(yi1)次(ci4)"},
        {"统一战线", "统(tong3)一(yi1)战(zhan4)线(xian4)"},
        {"看一看差不多", "看(kan4)一(yi5)看(kan4)差(cha4)不(bu5)多(duo1)"},
        {"音乐快乐", "音(yin1)乐(yue4)快(kuai4)乐(le4)"},
        {"蛤蟆", "蛤(ha2)蟆(ma5)"},
        // Reduplicated words with 地 are adverbs; 地 on its own is ground.
        {"慢慢地走", "慢(man4)慢(man4)地(de5)走(zou3)"},
        {"土地很大", "土(tu3)地(di4)很(hen3)大(da4)"},
        // Neutral syllables of everyday words, as the word data reads them.
        {"朋友来的时候", "朋(peng2)友(you5)来(lai2)的(de5)时(shi2)候(hou5)"},
        {"很便宜", "很(hen3)便(pian2)宜(yi5)"},
        // A word read by the default holds against a phrase of another
        // reading that reaches over it (卷上 juan3, 了解 liao3, 会计 kuai4).
        {"试卷上", "试(shi4)卷(juan4)上(shang4)"},
        {"卷上袖子", "卷(juan3)上(shang4)袖(xiu4)子(zi5)"},
        {"为了解决", "为(wei4)了(le5)解(jie3)决(jue2)"},
        {"社会计划", "社(she4)会(hui4)计(ji4)划(hua4)"},
    };
    for (const Reading& c : cases)
        EXPECT_EQ(convert(standardTables(), c.utf8), c.expected);
}

TEST(ShippedReadings, TraditionalTablesReadTraditionalText) {
    const Reading cases[] = {
        {"銀行行長", "銀(yin2)行(hang2)行(hang2)長(zhang3)"},
        {"長大了", "長(zhang3)大(da4)了(le5)"},
        {"這麼", "這(zhe4)麼(me5)"},
        {"重要的目的", "重(zhong4)要(yao4)的(de5)目(mu4)的(di4)"},
    };
    for (const Reading& c : cases)
        EXPECT_EQ(convert(big5Tables(), c.utf8), c.expected);
}

// A neutral tone gets a block only where the character reads neutral often
// enough: a block colours its character as polyphonic in every text.
TEST(ShippedReadings, NeutralToneBlocksOnlyWhereTheyPayForTheColour) {
    const CharDictionary& dict = standardTables();
    const auto hasBlock = [&](const char* utf8) {
        return dict.polyphonePhrases.count(utf8ToGbk(utf8).bytes) != 0;
    };
    for (const char* ch : {"友", "候", "宜", "子"})
        EXPECT_TRUE(hasBlock(ch)) << ch;
    for (const char* ch : {"生", "是", "事", "下", "门", "人"})
        EXPECT_FALSE(hasBlock(ch)) << ch;
}

// Polyphone accuracy on the labelled corpora beside the repository, held as
// a regression floor a little below the shares measured when the tables
// were made. The tables learned from the CPP development split (99.92 %);
// the g2pL development split is never learned from (97.99 %). Under the
// sanitizers and in debug builds every tenth sentence is measured.
struct FloorCase {
    const char* name;
    const char* split;  // below the shared data folder
    std::size_t sentences;
    double floor;        // the whole split
    double sampleFloor;  // every tenth sentence
};

void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.split;
}

class AccuracyFloor : public ::testing::TestWithParam<FloorCase> {};

TEST_P(AccuracyFloor, PolyphoneAccuracyHoldsItsRegressionFloor) {
    const FloorCase& c = GetParam();
    const std::filesystem::path prefix = std::filesystem::path(ORVALIS_SHARED_DATA_DIR) / c.split;
    auto sentencesPath = prefix;
    sentencesPath += ".sent";
    if (!std::filesystem::exists(sentencesPath))
        GTEST_SKIP() << "the labelled corpus is not at " << prefix;
    auto sentences = accuracy::loadLabelledSentences(accuracy::Split{prefix});
    ASSERT_TRUE(sentences);
    ASSERT_EQ(sentences->size(), c.sentences);
    double floor = c.floor;
    constexpr std::size_t kEvery = ORVALIS_ACCURACY_SAMPLE;
    if constexpr (kEvery > 1) {
        std::vector<accuracy::LabelledSentence> sample;
        for (std::size_t i = 0; i < sentences->size(); i += kEvery)
            sample.push_back((*sentences)[i]);
        *sentences = std::move(sample);
        floor = c.sampleFloor;
    }
    const auto result = accuracy::measureAccuracy(standardTables(), EngineSwitches{}, *sentences);
    EXPECT_GE(result.share(), floor) << result.correct << " of " << result.total;
}

INSTANTIATE_TEST_SUITE_P(LabelledCorpora, AccuracyFloor,
                         ::testing::Values(FloorCase{"CppDev", "cpp-dev/dev", 9893, 0.997, 0.995},
                                           FloorCase{"G2plDev", "g2pl/dev", 11391, 0.978, 0.970}),
                         [](const ::testing::TestParamInfo<FloorCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orv
