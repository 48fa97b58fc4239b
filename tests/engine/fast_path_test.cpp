// The converters against the reference walk: whatever the option word, the
// switches, the notation or the bytes of the text, the result and the
// polyphonic characters met are the reference's, whether a text converts in
// one piece or in parts cut after its line feeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/converter.h"
#include "dictionary/char_dictionary.h"
#include "dictionary/dictionary_loader.h"
#include "engine/reference_walk.h"
#include "gbk_chars.h"
#include "reading/conversion_flags.h"
#include "text/gbk.h"
#include "text/reporter.h"
#include "text/text_parts.h"

namespace orv {
namespace {

#define YIN "\xD2\xF8"     // 银
#define HANG "\xD0\xD0"    // 行
#define HUANG "\xBB\xC6"   // 黄
#define DE_ "\xB5\xC4"     // 的
#define CHANG "\xB3\xA4"   // 长
#define SHUO_S "\xCB\xB5"  // 说
#define ZHANG "\xD5\xC5"   // 张 (no line in the tables)
#define JU "\xA1\xA3"      // 。

// --- the small tables --------------------------------------------------------

// Pieces of texts and of phrase records: characters with and without lines,
// with several readings and phrases, doubled characters, 一七八不, ASCII,
// punctuation, spaces, line ends, lone lead bytes and the bytes 0x80 and 0xFF.
const std::vector<std::string> kPieces = {
    ZHONG,      WEN,     YIN,     HANG,      JIA,     HUANG,       GE,       YI,         QI,
    BA,         BU,      HAO,     DE_,       KAN,     CHANG,       SHUO_S,   MEI,        NI,
    DA,         ZHANG,   SHUO,    HANG HANG, KAN KAN, CHANG CHANG, YIN HANG, HANG CHANG, KAN YI KAN,
    HAO BU HAO, MEI HAO, MEI GE,  NI HAO,    YI GE,   BU DA,       QI GE,    BA TIAN,    TIAN,
    COMMA,      JU,      IDSPACE, "a",       "Ab",    "x1",        "f",      "2",        ",",
    ".",        "!",     "&",     "?",       " ",     "\t",        "\n",     "\r\n",     LEAD,
    "\x80",     "\xFF",  "\xD0"};

std::string randomText(std::mt19937& rng, int maxPieces) {
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    const int count = std::uniform_int_distribution<int>(0, maxPieces)(rng);
    std::string text;
    for (int k = 0; k < count; ++k)
        text += kPieces[piece(rng)];
    return text;
}

// A line of phrase records made of random pieces, so that a character stands
// in its records next to odd bytes too.
std::string randomRecordLine(std::mt19937& rng, const char* reading) {
    std::string line = std::string("\n") + reading;
    for (int k = 0; k < 4; ++k)
        line += " " + randomText(rng, 3);
    return line;
}

CharDictionary smallTables(std::mt19937& rng) {
    CharDictionary dict;
    // Lines with leading spaces and CR LF, a reading without a tone digit, a
    // character listed twice (the first line counts) and a last line without
    // a line end.
    dict.charReadings =
        ZHONG "zhong1\n" WEN "wen2\n" YIN "yin2\n" HANG " xing2\r\n" JIA "jia1\n" HUANG
              "huang2\n" GE "ge4\n" YI "yi1\n" QI "qi1\n" BA "ba1\n" BU "bu4\n" HAO "hao3\n" DE_
              "de\n" KAN "kan4\n" CHANG "chang2\n" SHUO_S "shuo1\n" MEI "mei3\n" NI "ni3\n" TIAN
              "tian1\r\n" CHANG "zhang3\n" DA "da4";
    dict.polyphonePhrases[HANG] = "\nhang2 " YIN HANG " " HANG CHANG " " HANG HANG
                                  "hang2\nxing2 " HANG "x " YI HANG "\nheng2 " DA HANG DA;
    dict.polyphonePhrases[HANG] += randomRecordLine(rng, "hang4");
    dict.polyphonePhrases[CHANG] =
        "\nzhang3 " HANG CHANG " " CHANG DA "\nchang2 " CHANG CHANG "chang2";
    dict.polyphonePhrases[CHANG] += randomRecordLine(rng, "zhang3");
    dict.polyphonePhrases[KAN] = "\nkan4 " KAN KAN "kan5 " HAO KAN;
    dict.polyphonePhrases[YI] = "\nyi1 " YI GE " " DA YI;  // 一: phrases before the rules
    dict.polyphonePhrases[HAO] = "\nhao4 " HAO "\r\n" DA "\n" + randomRecordLine(rng, "hao3");
    // 美 reads mei3 from a phrase and from its line, and 美好 is on the
    // third-tone list: one raw reading, two formatted ones.
    dict.polyphonePhrases[MEI] = "\nmei3 " MEI GE;
    dict.polyphonePhrases[DE_] = "\ndi2 " DE_ DA "\n" DE_ " " DE_ HAO;
    dict.polyphonePhrases[YIN] = "\n" YIN HANG CHANG;     // no space: no reading
    dict.polyphonePhrases[ZHANG] = "\nzhang1 " ZHANG DA;  // no line: stands for itself
    dict.thirdToneSandhi = MEI HAO "\r\n" NI HAO " " HAO MEI LEAD NI;
    dict.wubiCodes = ZHONG " khk,khk\r\n" JIA " peu,pe\r\n" WEN " yygy\r\n" HANG " tfhh,tgs\r\n" YI
                           " gggg,ggll\r\n" DE_ "\n" HAO " vbg,vbg";
    dict.bopomofo = {{"zhong", "\xA8\xD3\xA8\xE8\xA8\xE5"},
                     {"hao", "\xA8\xCF\xA8\xE0"},
                     {"mei", "\xA8\xC7\xA8\xDF"},
                     {"wen", "\xA8\xE8\xA8\xE3"}};
    dict.altCharReadings = ZHONG "zung1\n" HANG "hong4\n" HANG "haang4\n" YIN "ngan4\r\n" JIA
                                 " gaa1\n" YI "jat1\n" BU "bat1\n" KAN "hon3\n" DA "daai6";
    dict.altPolyphonePhrases = "." HANG "\nhong4 " YIN HANG "\nhaang4 " HANG HANG "hang4 " HANG
                               "x\n." KAN "\nhon1 " KAN KAN "hon3\n." HANG "\nhang6 " DA HANG "\n";
    reindex(dict);
    return dict;
}

// --- option words and switches ---------------------------------------------

std::vector<std::uint32_t> optionWords(std::mt19937& rng) {
    using namespace flag;
    const std::uint32_t layouts[] = {0, readingAbove, hanziAbove, hanziLeft, readingLeft};
    const std::uint32_t tones[] = {0,
                                   toneDigits,
                                   toneMarks,
                                   toneMarks | toneDigits,
                                   bopomofo,
                                   bopomofo | toneMarks,
                                   bopomofo | toneDigits,
                                   bopomofo | toneMarks | toneDigits};
    // The bits not looped over come at random: case, first letters, letter
    // forms, the traditional and polyphone-mark bits.
    const std::uint32_t others[] = {capitalize,  allCaps,     firstLetter,
                                    letterForms, traditional, markPolyphones};
    std::vector<std::uint32_t> words;
    for (std::uint32_t layout : layouts)
        for (std::uint32_t tone : tones)
            for (std::uint32_t space : {0u, spaces})
                for (std::uint32_t only : {0u, hanziOnly})
                    for (std::uint32_t seg : {0u, segmentation}) {
                        std::uint32_t word = layout | tone | space | only | seg;
                        for (std::uint32_t other : others)
                            if (rng() % 3 == 0) word |= other;
                        words.push_back(word);
                    }
    // And some words with every bit at random, two layouts at once among them.
    for (int k = 0; k < 40; ++k)
        words.push_back(static_cast<std::uint32_t>(rng() & 0xFFFF));
    return words;
}

struct SwitchSet {
    const char* name;
    bool thirdToneSandhi;
    bool yiQiBaBu;
    std::vector<std::string> rules;  // none: replacement off
    const char* markLeft;
    const char* markRight;
};

// The switches a conversion is tried with. The last set's rules make
// readings long enough to fill the buffer that a run of readings is gathered
// in, and longer than it, and one rule replaces Chinese bytes.
const std::vector<SwitchSet> kSwitchSets = {
    {"defaults", false, true, {}, "(", ")"},
    {"third-tone sandhi", true, true, {}, "(", ")"},
    {"no 1-7-8-bu sandhi, other brackets", false, false, {}, "\xA1\xBE", "\xA1\xBF"},
    {"long readings",
     true,
     false,
     {"zh", std::string(300, 'z'), "hang", std::string(1100, 'h'), ZHANG, "zh?", "i", "I"},
     "[",
     "]"},
};

EngineSwitches switchesFor(const SwitchSet& set, Notation notation) {
    EngineSwitches sw;
    sw.notation = notation;
    sw.thirdToneSandhi = set.thirdToneSandhi;
    sw.yiQiBaBu = set.yiQiBaBu;
    sw.replacementOn = !set.rules.empty();
    sw.replacementRules = set.rules;
    sw.markLeft = set.markLeft;
    sw.markRight = set.markRight;
    return sw;
}

// --- comparing ---------------------------------------------------------------

std::string escaped(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string hexWord(std::uint32_t word) {
    std::ostringstream out;
    out << "0x" << std::hex << word;
    return out.str();
}

// The parts of `text` cut after each of its line ends, as the conversion
// driver may cut it.
std::vector<TextPart> partsOf(std::string_view text) {
    const std::vector<std::size_t> cuts = cutAtLineEnds(text, text.size());
    std::vector<TextPart> parts;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
        parts.push_back({text, cuts[k], cuts[k + 1]});
    return parts;
}

// Converts each of `texts` with the engine and with the reference walk;
// returns false after reporting the first difference. The engine converts
// each text whole and in parts through one PartConverter that lives across
// all of them (what it keeps from one text must not change the next), and
// the first text also through the public entry, with a converter of its own.
bool sameAsReference(const CharDictionary& dict, const EngineSwitches& sw, std::uint32_t flags,
                     const std::vector<std::string>& texts, const std::string& label) {
    PartConverter parted(dict, sw, flags);
    auto convertParts = [&](const std::vector<TextPart>& parts, std::string& chars) {
        std::string out;
        for (const TextPart& part : parts) {
            std::string piece, pieceChars;
            const ConversionContext ctx{dict, sw, nullptr, nullptr, &pieceChars};
            parted.convert(ctx, part, piece);
            out += piece;
            chars += pieceChars;
        }
        return out;
    };
    for (const std::string& text : texts) {
        std::string expectedChars;
        const ConversionContext referenceCtx{dict, sw, nullptr, nullptr, &expectedChars};
        const std::string expected = reference::convert(referenceCtx, text, flags);

        struct Result {
            const char* how;
            std::string out, chars;
        };
        std::vector<Result> results(2);
        results[0].how = "whole";
        results[0].out = convertParts({TextPart{text, 0, text.size()}}, results[0].chars);
        results[1].how = "in parts";
        results[1].out = convertParts(partsOf(text), results[1].chars);
        if (&text == &texts.front()) {
            Result& entry = results.emplace_back();
            entry.how = "public entry";
            const ConversionContext ctx{dict, sw, nullptr, nullptr, &entry.chars};
            if (sw.notation == Notation::altNotation)
                convertAltNotation(ctx, text, flags, entry.out);
            else
                convertVavaza(ctx, text, flags, entry.out);
        }

        for (const Result& r : results) {
            if (r.out == expected && r.chars == expectedChars) continue;
            ADD_FAILURE() << label << ", flags " << hexWord(flags) << ", text \"" << escaped(text)
                          << "\", converted " << r.how << "\n  reference:  \"" << escaped(expected)
                          << "\"\n  engine:     \"" << escaped(r.out)
                          << "\"\n  polyphones: reference \"" << escaped(expectedChars)
                          << "\", engine \"" << escaped(r.chars) << "\"";
            return false;
        }
    }
    return true;
}

// --- the tests ---------------------------------------------------------------

struct NotationCase {
    const char* name;
    Notation notation;
};

std::ostream& operator<<(std::ostream& out, const NotationCase& c) {
    return out << c.name;
}

class FastPathSmallTables : public ::testing::TestWithParam<NotationCase> {};

// Each option word with switches picked at random: a converter costs more
// to set up than these short texts cost to convert.
TEST_P(FastPathSmallTables, EveryOptionWordGivesTheReferenceResult) {
    std::mt19937 rng(20261214u + static_cast<unsigned>(GetParam().notation));
    int failures = 0;
    CharDictionary dict;
    const std::vector<std::uint32_t> words = optionWords(rng);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::uint32_t flags = words[k];
        const SwitchSet& set = kSwitchSets[rng() % kSwitchSets.size()];
        // Fresh random records every few words, so that the neighbour filters
        // meet many different records.
        if (k % 4 == 0) dict = smallTables(rng);
        // A short text as well: the first characters of a text have fewer
        // neighbours to look at.
        const std::vector<std::string> texts = {randomText(rng, 3), randomText(rng, 120)};
        if (!sameAsReference(dict, switchesFor(set, GetParam().notation), flags, texts, set.name) &&
            ++failures == 5)
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Notations, FastPathSmallTables,
                         ::testing::Values(NotationCase{"pinyin", Notation::pinyin},
                                           NotationCase{"wubi86", Notation::wubi86},
                                           NotationCase{"wubi98", Notation::wubi98},
                                           NotationCase{"altNotation", Notation::altNotation}),
                         [](const ::testing::TestParamInfo<NotationCase>& info) {
                             return std::string(info.param.name);
                         });

// --- the shipped tables ------------------------------------------------------

const CharDictionary* shippedTables() {
    static const std::unique_ptr<CharDictionary> dict = [] {
        const std::filesystem::path root = ORVALIS_SOURCE_DIR;
        std::unique_ptr<CharDictionary> loaded;
        if (!std::filesystem::exists(root / "dat" / "e3.dat")) return loaded;
        loaded = std::make_unique<CharDictionary>();
        SilentReporter reporter;
        loadDictionary(*loaded, root, LoadOptions{false, true}, reporter);
        return loaded;
    }();
    return dict.get();
}

// The first place at or after `at` where a character of `text` starts.
std::size_t boundaryNear(std::string_view text, std::size_t at) {
    std::size_t p = 0;
    while (p < at)
        p += gbk::charLength(text, p);
    return p;
}

// Texts of the shipped phrases (whole, cut short and run together) among
// single characters, ASCII and line ends.
std::string shippedText(const CharDictionary& dict, std::mt19937& rng, int pieces) {
    std::vector<const std::string*> records;
    for (const auto& [ch, text] : dict.polyphonePhrases)
        records.push_back(&text);
    std::string text;
    for (int k = 0; k < pieces; ++k) {
        switch (rng() % 4) {
            case 0:
            case 1: {  // a stretch of some character's records
                const std::string& r = *records[rng() % records.size()];
                text += r.substr(boundaryNear(r, rng() % r.size()), 2 * (1 + rng() % 5));
                break;
            }
            case 2: {  // a character of the table, or whatever starts there
                const std::string& table = dict.charReadings;
                text += table.substr(boundaryNear(table, rng() % table.size()), 2);
                break;
            }
            default:
                text += kPieces[rng() % kPieces.size()];
        }
    }
    return text;
}

// Searching the big tables from their start for every character takes the
// reference long: a few texts and option words only.
TEST(FastPathShippedTables, GiveTheReferenceResult) {
    const CharDictionary* dict = shippedTables();
    if (!dict) GTEST_SKIP() << "no dat/ folder";
    std::mt19937 rng(20261215u);
    std::vector<std::string> texts;
    for (int k = 0; k < 3; ++k)
        texts.push_back(shippedText(*dict, rng, 40));
    using namespace flag;
    struct Run {
        Notation notation;
        const SwitchSet& switches;
        std::uint32_t flags;
    };
    const Run runs[] = {
        {Notation::pinyin, kSwitchSets[0], toneDigits},
        {Notation::pinyin, kSwitchSets[0], readingAbove | toneMarks | spaces},
        {Notation::pinyin, kSwitchSets[1], segmentation | hanziLeft | bopomofo | toneMarks},
        {Notation::pinyin, kSwitchSets[2], spaces | capitalize | letterForms},
        {Notation::wubi86, kSwitchSets[0], spaces},
        {Notation::altNotation, kSwitchSets[0], readingLeft | capitalize},
    };
    for (const Run& run : runs)
        if (!sameAsReference(*dict, switchesFor(run.switches, run.notation), run.flags, texts,
                             run.switches.name))
            return;
}

}  // namespace
}  // namespace orv
