// The shipped tables beside the Mandarin readings: 注音符号, Wubi codes, the
// Cantonese tables, kana romaji and the segmentation word lists. Lookups here
// follow the readers' rules (first occurrence on a character boundary), so a
// line that a reader could never reach shows up as a wrong value.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/scrambled_file.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace orv {
namespace {

const std::filesystem::path kDatDir = ORVALIS_DAT_DIR;
const std::filesystem::path kTestDataDir = ORVALIS_TEST_DATA_DIR;

std::string datText(const char* name) {
    std::string text;
    EXPECT_EQ(readScrambledFile(text, kDatDir / name), ScrambledRead::ok) << name;
    return text;
}

// Lines cut at LF; a final empty piece (after the last LF) is dropped.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) lf = text.size();
        result.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    return result;
}

bool isLower(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string twoBytes(unsigned code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Every Chinese character GBK encodes: GB2312's hanzi, GBK/3, GBK/4 without
// FE50-FEA0 (no unified ideographs there), and 〇.
std::vector<std::string> gbkHanzi() {
    std::vector<std::string> chars;
    auto add = [&](unsigned leadFrom, unsigned leadTo, unsigned trailFrom, unsigned trailTo) {
        for (unsigned lead = leadFrom; lead <= leadTo; ++lead)
            for (unsigned trail = trailFrom; trail <= trailTo; ++trail) {
                const unsigned code = (lead << 8) | trail;
                if (trail == 0x7F || (code >= 0xD7FA && code <= 0xD7FE)) continue;
                if (code >= 0xFE50 && code <= 0xFEA0) continue;
                chars.push_back(twoBytes(code));
            }
    };
    add(0xB0, 0xF7, 0xA1, 0xFE);
    add(0x81, 0xA0, 0x40, 0xFE);
    add(0xAA, 0xFE, 0x40, 0xA0);
    chars.push_back("\xA9\x96");  // 〇
    return chars;
}

bool isGb2312Hanzi(std::string_view ch) {
    const unsigned code = gbk::code(ch, 0);
    return code >= 0xB0A1 && code <= 0xF7FE && (code & 0xFF) >= 0xA1 &&
           !(code >= 0xD7FA && code <= 0xD7FE);
}

// --- scrambled files --------------------------------------------------------

TEST(ShippedScrambledFiles, ReadBackAsWellFormedGbkText) {
    for (const char* name : {"e1.dat", "e4.dat", "e7.dat", "e8.dat", "e9.dat"}) {
        SCOPED_TRACE(name);
        const auto bytes = readFileBytes(kDatDir / name);
        ASSERT_TRUE(bytes.has_value());
        const std::string text = datText(name);
        ASSERT_FALSE(text.empty());
        // The reader stops at a NUL: the whole file must come back.
        EXPECT_EQ(text.size() + 4, bytes->size());
        for (std::size_t i = 0; i < text.size(); i += gbk::charLength(text, i)) {
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead < 0x80) continue;
            ASSERT_LT(i + 1, text.size()) << "lead byte at the end";
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            ASSERT_TRUE(lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE &&
                        trail != 0x7F)
                << "no GBK character at byte " << i;
        }
    }
}

// --- 注音符号 -----------------------------------------------------------------

std::map<std::string, std::string, std::less<>> bopomofoTable(std::string_view text) {
    std::map<std::string, std::string, std::less<>> table;
    for (std::string_view line : lines(text)) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            table[std::string(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return table;
}

TEST(BopomofoTable, LinesAreSyllableTabBopomofoLetters) {
    const std::string text = datText("e4.dat");
    std::set<std::string_view> keys;
    for (std::string_view line : lines(text)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string_view::npos) << line;
        EXPECT_TRUE(isLower(line.substr(0, tab))) << line;
        EXPECT_TRUE(keys.insert(line.substr(0, tab)).second) << "repeated " << line;
        const std::string_view value = line.substr(tab + 1);
        ASSERT_FALSE(value.empty()) << line;
        ASSERT_EQ(value.size() % 2, 0u) << line;  // also catches a CR before the LF
        for (std::size_t i = 0; i < value.size(); i += 2) {
            const unsigned code = gbk::code(value, i);
            EXPECT_TRUE(code >= 0xA8C5 && code <= 0xA8E9) << "not a 注音符号 letter in " << line;
        }
    }
}

// The reference was derived from the rime spelling rules (zhuyin.yaml) over
// the syllables of terra_pinyin; ours is computed by separate rules.
TEST(BopomofoTable, MatchesTheReferenceDerivedFromRime) {
    const auto table = bopomofoTable(datText("e4.dat"));
    const auto reference = readFileBytes(kTestDataDir / "bopomofo_reference.tsv");
    ASSERT_TRUE(reference.has_value());
    const auto expected = bopomofoTable(*reference);
    ASSERT_GT(expected.size(), 400u);
    for (const auto& [syllable, zhuyin] : expected) {
        const auto found = table.find(syllable);
        ASSERT_NE(found, table.end()) << "missing " << syllable;
        EXPECT_EQ(found->second, zhuyin) << syllable;
    }
}

TEST(BopomofoTable, SpellingRulesOutsideTheReference) {
    const auto table = bopomofoTable(datText("e4.dat"));
    const std::map<std::string, std::string> cases = {
        {"zhang", "\xA8\xD3\xA8\xE4"},          // ㄓㄤ
        {"lv", "\xA8\xCC\xA8\xE9"},             // ㄌㄩ: ü written v
        {"nve", "\xA8\xCB\xA8\xE9\xA8\xDD"},    // ㄋㄩㄝ
        {"jiu", "\xA8\xD0\xA8\xE7\xA8\xE1"},    // ㄐㄧㄡ: iu is iou
        {"gui", "\xA8\xCD\xA8\xE8\xA8\xDF"},    // ㄍㄨㄟ: ui is uei
        {"lun", "\xA8\xCC\xA8\xE8\xA8\xE3"},    // ㄌㄨㄣ: un is uen
        {"xu", "\xA8\xD2\xA8\xE9"},             // ㄒㄩ: u after x is ü
        {"yong", "\xA8\xE9\xA8\xE5"},           // ㄩㄥ
        {"si", "\xA8\xD9"},                     // ㄙ: empty rhyme
        {"biang", "\xA8\xC5\xA8\xE7\xA8\xE4"},  // ㄅㄧㄤ
        {"m", "\xA8\xC7"},                      // ㄇ
        {"hm", "\xA8\xCF\xA8\xC7"},             // ㄏㄇ
        {"n", "\xA8\xE3"},                      // ㄣ
    };
    for (const auto& [syllable, zhuyin] : cases) {
        const auto found = table.find(syllable);
        ASSERT_NE(found, table.end()) << syllable;
        EXPECT_EQ(found->second, zhuyin) << syllable;
    }
}

// Every reading the Mandarin tables can produce must have a 注音符号 form.
// Those tables are built separately; without them there is nothing to check.
TEST(BopomofoTable, CoversEveryReadingOfTheMandarinTables) {
    const auto table = bopomofoTable(datText("e4.dat"));
    bool any = false;
    for (const char* name : {"e3.dat", "e6.dat", "e2.dat", "e5.dat"}) {
        std::string text;
        if (readScrambledFile(text, kDatDir / name) != ScrambledRead::ok) continue;
        any = true;
        for (std::string_view line : lines(text)) {
            line = gbk::trim(line);
            if (line.empty() || line[0] == '.') continue;
            // A reading line starts with the syllable; a character line ends with it.
            std::string_view reading =
                gbk::isLeadByte(line[0]) ? line.substr(2) : line.substr(0, line.find(' '));
            reading = gbk::trim(reading);
            if (!reading.empty() && reading.back() >= '0' && reading.back() <= '5')
                reading.remove_suffix(1);
            EXPECT_TRUE(table.count(reading)) << name << ": no 注音符号 for " << reading;
        }
    }
    if (!any) GTEST_SKIP() << "no Mandarin reading tables in dat/";
}

// --- Wubi codes -------------------------------------------------------------

// The code text as the converter takes it: from the third byte after the
// character to the byte before the next LF.
std::string_view wubiLine(std::string_view table, std::string_view ch) {
    const std::size_t pos = gbk::find(table, ch);
    if (pos == gbk::npos) return {};
    const std::size_t lf = table.find('\n', pos);
    if (lf == std::string_view::npos || lf < pos + 4) return {};
    return table.substr(pos + 3, lf - 1 - (pos + 3));
}

TEST(WubiTable, SpotChecks) {
    const std::string table = datText("e9.dat");
    struct Case {
        const char* ch;
        const char* codes;
    };
    const Case cases[] = {
        {"\xCE\xD2", "trnt,trny"},  // 我
        {"\xB9\xA4", "aaaa,aaaa"},  // 工
        {"\xC6\xDF", "agn,agn"},    // 七
        {"\xBC\xFC", "qvfp,qvgp"},  // 键
        {"\xD2\xBB", "ggll,ggll"},  // 一
        {"\x81\x40", "gnv,gnv"},    // 丂: GBK/3, outside GB2312
    };
    for (const auto& c : cases)
        EXPECT_EQ(wubiLine(table, c.ch), c.codes) << c.codes;
}

TEST(WubiTable, EveryGbkHanziHasOneWellFormedLine) {
    const std::string table = datText("e9.dat");
    std::set<std::string> seen;
    for (std::string_view line : lines(table)) {
        ASSERT_GE(line.size(), 4u);
        ASSERT_EQ(line.back(), '\r') << "lines end in CR LF";
        const std::string ch(line.substr(0, 2));
        EXPECT_TRUE(seen.insert(ch).second) << "repeated character";
        EXPECT_EQ(line[2], ' ');
        const std::string_view codes = line.substr(3, line.size() - 4);
        const std::size_t comma = codes.find(',');
        ASSERT_NE(comma, std::string_view::npos);
        for (std::string_view code : {codes.substr(0, comma), codes.substr(comma + 1)}) {
            EXPECT_TRUE(isLower(code) && code.size() <= 4 &&
                        code.find('z') == std::string_view::npos)
                << "bad code " << codes;
        }
    }
    const auto hanzi = gbkHanzi();
    EXPECT_EQ(hanzi.size(), 20924u);
    std::size_t missing = 0;
    for (const auto& ch : hanzi)
        missing += seen.count(ch) ? 0 : 1;
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(seen.size(), hanzi.size());
}

// --- Cantonese (澜星注式) -------------------------------------------------------

bool isJyutping(std::string_view r) {
    return r.size() >= 2 && r.back() >= '1' && r.back() <= '6' &&
           isLower(r.substr(0, r.size() - 1));
}

// Character -> its readings in table order (the first is the one a reader finds).
std::map<std::string, std::vector<std::string>> cantoneseReadings(std::string_view table) {
    std::map<std::string, std::vector<std::string>> readings;
    for (std::string_view line : lines(table)) {
        readings[std::string(line.substr(0, 2))].emplace_back(gbk::trim(line.substr(2)));
    }
    return readings;
}

TEST(CantoneseTable, EveryLineIsAHanziAndAJyutpingReading) {
    const std::string table = datText("e8.dat");
    for (std::string_view line : lines(table)) {
        ASSERT_GE(line.size(), 5u) << line;
        EXPECT_TRUE(gbk::isLeadByte(line[0])) << line;
        EXPECT_EQ(line.back(), '\r') << line;
        EXPECT_TRUE(isJyutping(gbk::trim(line.substr(2)))) << line;
    }
}

TEST(CantoneseTable, CoversGb2312AndNearlyAllOfGbk) {
    const auto readings = cantoneseReadings(datText("e8.dat"));
    std::size_t gbkCovered = 0;
    for (const auto& ch : gbkHanzi()) {
        const bool has = readings.count(ch) > 0;
        gbkCovered += has ? 1 : 0;
        if (isGb2312Hanzi(ch)) {
            EXPECT_TRUE(has) << "GB2312 character without a reading";
        }
    }
    EXPECT_GE(gbkCovered, 20900u);
}

TEST(CantoneseTable, MostCommonReadingFirstAndSimplifiedKeys) {
    const auto readings = cantoneseReadings(datText("e8.dat"));
    struct Case {
        const char* ch;
        const char* first;
        const char* also;  // another reading the character must list
    };
    const Case cases[] = {
        {"\xCE\xD2", "ngo5", nullptr},    // 我
        {"\xD2\xBB", "jat1", nullptr},    // 一
        {"\xC4\xE3", "nei5", nullptr},    // 你
        {"\xD0\xD0", "hang4", "hong4"},   // 行
        {"\xC3\xC7", "mun4", nullptr},    // 们: only the traditional 們 is in the source
        {"\xB3\xA4", nullptr, "coeng4"},  // 长: readings of 長
        {"\xB3\xA4", nullptr, "zoeng2"},  // 长
        {"\xED\xB1", "jyut6", nullptr},   // 肀: no source reads it
    };
    for (const auto& c : cases) {
        const auto found = readings.find(c.ch);
        ASSERT_NE(found, readings.end()) << (c.first ? c.first : c.also);
        if (c.first) {
            EXPECT_EQ(found->second.front(), c.first);
        }
        if (c.also) {
            EXPECT_NE(std::find(found->second.begin(), found->second.end(), c.also),
                      found->second.end());
        }
    }
}

struct PhraseBlock {
    std::string ch;
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;  // reading, phrases
};

std::vector<PhraseBlock> phraseBlocks(std::string_view text) {
    std::vector<PhraseBlock> blocks;
    for (std::string_view line : lines(text)) {
        line = gbk::trim(line);
        if (line.empty()) continue;
        if (line[0] == '.') {
            blocks.push_back({std::string(line.substr(1)), {}});
            continue;
        }
        if (blocks.empty()) break;
        std::vector<std::string> phrases;
        std::size_t start = line.find(' ');
        const std::string reading(line.substr(0, start));
        while (start != std::string_view::npos) {
            const std::size_t next = line.find(' ', start + 1);
            phrases.emplace_back(line.substr(start + 1, next - start - 1));
            start = next;
        }
        blocks.back().lines.emplace_back(reading, std::move(phrases));
    }
    return blocks;
}

TEST(CantonesePhrases, BlocksFitTheCharacterTable) {
    const std::string text = datText("e7.dat");
    const auto readings = cantoneseReadings(datText("e8.dat"));
    const auto blocks = phraseBlocks(text);
    ASSERT_GT(blocks.size(), 1000u);
    for (const auto& block : blocks) {
        ASSERT_EQ(block.ch.size(), 2u) << "a block key is one character";
        const auto known = readings.find(block.ch);
        ASSERT_NE(known, readings.end()) << block.ch;
        EXPECT_GE(known->second.size(), 2u) << "phrases for a character with one reading";
        for (const auto& [reading, phrases] : block.lines) {
            EXPECT_NE(std::find(known->second.begin(), known->second.end(), reading),
                      known->second.end())
                << "reading " << reading << " not in the character table";
            for (const auto& entry : phrases) {
                // A doubled character's phrase may carry the second reading in ASCII.
                std::size_t hanziEnd = 0;
                while (hanziEnd < entry.size() && gbk::isLeadByte(entry[hanziEnd]))
                    hanziEnd += 2;
                const std::string_view phrase = std::string_view(entry).substr(0, hanziEnd);
                EXPECT_TRUE(phrase.size() >= 4 && phrase.size() <= 8) << entry;
                EXPECT_TRUE(gbk::contains(phrase, block.ch)) << entry;
                const std::string_view tail = std::string_view(entry).substr(hanziEnd);
                EXPECT_TRUE(tail.empty() || isJyutping(tail)) << entry;
                for (std::size_t i = 0; i < phrase.size(); i += 2)
                    EXPECT_TRUE(readings.count(std::string(phrase.substr(i, 2)))) << entry;
            }
        }
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '.'), static_cast<long>(blocks.size()))
        << "a '.' inside a block would cut it";
}

// The reading of `phrase` in the phrase lines of `ch`, the way a phrase
// window finds it: the first block line holding the whole phrase.
std::string phraseReading(const std::vector<PhraseBlock>& blocks, std::string_view ch,
                          std::string_view phrase) {
    for (const auto& block : blocks) {
        if (block.ch != ch) continue;
        for (const auto& [reading, phrases] : block.lines)
            if (std::find(phrases.begin(), phrases.end(), phrase) != phrases.end()) return reading;
    }
    return {};
}

TEST(CantonesePhrases, SettleKnownPolyphones) {
    const auto blocks = phraseBlocks(datText("e7.dat"));
    struct Case {
        const char* ch;
        const char* phrase;
        const char* reading;
    };
    const Case cases[] = {
        {"\xD0\xD0", "\xD2\xF8\xD0\xD0", "hong4"},   // 行 in 银行
        {"\xD0\xD0", "\xE3\x79\xD0\xD0", "hong4"},   // 行 in 銀行 (traditional key kept)
        {"\xB3\xA4", "\xB3\xA4\xB6\xC8", "coeng4"},  // 长 in 长度
        {"\xD0\xD0", "\xD7\xEF\xD0\xD0", "hang6"},   // 行 in 罪行
        // The default reading, kept because the four-character window is
        // tried before 罪行 could decide: 犯罪行为.
        {"\xD0\xD0", "\xB7\xB8\xD7\xEF\xD0\xD0\xCE\xAA", "hang4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phraseReading(blocks, c.ch, c.phrase), c.reading) << c.reading;
    }
}

// --- kana romaji ------------------------------------------------------------

// Romaji the way the kana annotator reads it: the first occurrence of the
// kana, the text after it to the LF, leading white space skipped, cut at the
// first space.
std::string romaji(std::string_view table, std::string_view kana) {
    const std::size_t pos = gbk::find(table, kana);
    if (pos == gbk::npos) return {};
    std::size_t lf = table.find('\n', pos);
    if (lf == std::string_view::npos) lf = table.size();
    std::string_view rest = table.substr(pos + kana.size(), lf - pos - kana.size());
    while (!rest.empty() && gbk::isSpace(rest.front()))
        rest.remove_prefix(1);
    return std::string(gbk::trim(rest.substr(0, rest.find(' '))));
}

TEST(KanaTable, ModifiedHepburnSpotChecks) {
    const std::string table = datText("e1.dat");
    struct Case {
        const char* kana;
        const char* romaji;
    };
    const Case cases[] = {
        {"\xA4\xAB", "ka"},           // か
        {"\xA4\xB7", "shi"},          // し
        {"\xA4\xC4", "tsu"},          // つ
        {"\xA4\xD5", "fu"},           // ふ
        {"\xA4\xB8", "ji"},           // じ
        {"\xA4\xC2", "ji"},           // ぢ
        {"\xA4\xF2", "o"},            // を
        {"\xA4\xF3", "n"},            // ん
        {"\xA4\xE3", "ya"},           // ゃ alone, not the second half of きゃ
        {"\xA4\xAD", "ki"},           // き, not the start of きゃ
        {"\xA4\xAD\xA4\xE3", "kya"},  // きゃ
        {"\xA4\xB7\xA4\xE5", "shu"},  // しゅ
        {"\xA4\xC1\xA4\xE7", "cho"},  // ちょ
        {"\xA5\xAD\xA5\xE3", "kya"},  // キャ
        {"\xA5\xB8\xA5\xA7", "je"},   // ジェ
        {"\xA5\xD5\xA5\xA1", "fa"},   // ファ
        {"\xA5\xF4", "vu"},           // ヴ
        {"\xA9\x60", "-"},            // ー
    };
    for (const auto& c : cases)
        EXPECT_EQ(romaji(table, c.kana), c.romaji) << c.romaji;
    EXPECT_EQ(table.find('\r'), std::string::npos) << "lines end in LF";
}

TEST(KanaTable, EveryKanaButTheSmallTsuHasRomaji) {
    const std::string table = datText("e1.dat");
    std::vector<std::string> kana;
    for (unsigned code = 0xA4A1; code <= 0xA4F3; ++code)
        kana.push_back(twoBytes(code));  // ぁ-ん
    for (unsigned code = 0xA5A1; code <= 0xA5F6; ++code)
        kana.push_back(twoBytes(code));  // ァ-ヶ
    kana.push_back("\xA9\x60");          // ー
    for (const auto& k : kana) {
        if (k == "\xA4\xC3" || k == "\xA5\xC3") continue;  // っ ッ double the next consonant
        const std::string r = romaji(table, k);
        EXPECT_TRUE(isLower(r) || r == "-") << "kana " << gbk::code(k, 0) << " gives '" << r << "'";
    }
}

// --- segmentation word lists ---------------------------------------------------

std::filesystem::path wordListPath(int n) {
    // "分词N.txt"; the file names are stored in UTF-8.
    return kDatDir / ("\xE5\x88\x86\xE8\xAF\x8D" + std::to_string(n) + ".txt");
}

TEST(SegmentationLists, RecordsHaveTheFixedLength) {
    for (int n = 2; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const auto bytes = readFileBytes(wordListPath(n));
        ASSERT_TRUE(bytes.has_value());
        const std::size_t record = 2 * n + 2;
        ASSERT_EQ(bytes->size() % record, 0u);
        ASSERT_GT(bytes->size() / record, 1000u);
        std::set<std::string_view> words;
        for (std::size_t at = 0; at < bytes->size(); at += record) {
            const std::string_view rec = std::string_view(*bytes).substr(at, record);
            ASSERT_EQ(rec.substr(2 * n), "\r\n") << "record " << at / record;
            for (int i = 0; i < n; ++i) {
                // A lead byte below 0xB0 is a symbol to the segmenter: such a word never matches.
                ASSERT_GE(static_cast<unsigned char>(rec[2 * i]), 0xB0u)
                    << "record " << at / record;
            }
            EXPECT_TRUE(words.insert(rec.substr(0, 2 * n)).second) << "repeated word";
        }
    }
}

TEST(SegmentationLists, HoldCommonWords) {
    struct Case {
        int n;
        const char* word;
    };
    const Case cases[] = {
        {2, "\xD6\xD0\xB9\xFA"},                  // 中国
        {2, "\xC8\xCB\xC3\xF1"},                  // 人民
        {3, "\xB9\xB2\xB2\xFA\xB5\xB3"},          // 共产党
        {4, "\xD2\xBB\xB7\xAB\xB7\xE7\xCB\xB3"},  // 一帆风顺
    };
    for (const auto& c : cases) {
        const auto bytes = readFileBytes(wordListPath(c.n));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_NE(bytes->find(std::string(c.word) + "\r\n"), std::string::npos) << c.n;
    }
}

}  // namespace
}  // namespace orv
