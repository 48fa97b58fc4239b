// The ruby page read back from results of the stacked layouts. Results are
// written here in UTF-8 (line pairs as the converter lays them out) and
// turned into the engine's GBK on the way in; pages come back as UTF-8.
#include "ruby/ruby_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "export/word_export.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

constexpr const char* kParagraph = "<p class=\"orvalis\">\n";

std::string ruby(const std::string& base, const std::string& annotation) {
    return "<ruby><rb>" + base + "</rb><rp>(</rp><rt>" + annotation + "</rt><rp>)</rp></ruby>\n";
}

std::string gbk(const char* utf8) {
    return utf8ToGbk(utf8).bytes;
}

std::string bodyOf(const std::string& resultUtf8, StackedLayout layout) {
    const GbkText gbk = utf8ToGbk(resultUtf8);
    return gbkToUtf8(rubyBody(gbk.bytes, layout), gbk.placeholders);
}

struct BodyCase {
    const char* id;
    std::string result;
    std::string expected;  // after the opening paragraph tag
};

void runBodyCases(StackedLayout layout, const std::vector<BodyCase>& cases) {
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(bodyOf(c.result, layout), kParagraph + c.expected) << c.id;
    }
}

TEST(RubyBody, ReadingAboveHanzi) {
    runBodyCases(
        StackedLayout::readingAbove,
        {
            {"empty result", "", ""},
            // The blank after 你 is passed over as the run's separator, the
            // second one is read as a blank of the hanzi line: h is not a blank.
            {"worked pair", "ni3 hao3\r\n你  好\r\n",
             ruby("你", "ni3") + ruby("好", "hao3") + "<br>\n"},
            {"line ends LF alone", "ni3 hao3\n你  好",
             ruby("你", "ni3") + ruby("好", "hao3") + "<br>\n"},
            {"odd line count: the last line is left out", "ni3 \r\n你  \r\nzhong1",
             ruby("你", "ni3") + "<br>\n"},
            {"blank reading line: nothing, not even a break", "   \r\n你  \r\nni3\r\n你\r\n",
             ruby("你", "ni3") + "<br>\n"},
            {"empty hanzi line: a break alone", "ni3 \r\n\r\n", "<br>\n"},
            {"punctuation in both lines is written once",
             "ni3 hao3 ， zhong1 guo2 ！ abc de 123 \r\n你  好   ， 中     国   ！ abc de 123 \r\n",
             ruby("你", "ni3") + ruby("好", "hao3") + "，" + ruby("中", "zhong1") +
                 ruby("国", "guo2") + "！abc de 123<br>\n"},
            // The text's own blanks stay; those the layout put after a run
            // of characters and before one that follows text go.
            {"blanks of the text stay", "ab cd\r\nab cd\r\n", "ab cd<br>\n"},
            {"blanks around runs of characters",
             "I love  zh\u014Dng gu\u00F3  very much. \u0101  Q \r\n"
             "I love  \u4E2D    \u56FD   very much. \u963F Q \r\n",
             std::string("I love ") + ruby("中", "zhōng") + ruby("国", "guó") + " very much." +
                 ruby("阿", "ā") + "Q<br>\n"},
            {"ascii punctuation after a reading",
             "ni3 hao3, zhong1 guo2 ?( hao3 )\r\n你  好  , 中     国   ?( 好   )\r\n",
             ruby("你", "ni3") + ruby("好", "hao3") + "," + ruby("中", "zhong1") +
                 ruby("国", "guo2") + "?(" + ruby("好", "hao3") + ")<br>\n"},
            {"tone marks are two-byte characters of the reading line",
             "nǐ hǎo ， zhōng guó ！ \r\n你 好  ， 中    国  ！ \r\n",
             ruby("你", "nǐ") + ruby("好", "hǎo") + "，" + ruby("中", "zhōng") + ruby("国", "guó") +
                 "！<br>\n"},
            {"words: one ruby per run of characters",
             "nǐhǎo  ，zhōngguó  ！\r\n你好   ，中国      ！\r\n",
             ruby("你好", "nǐhǎo") + "，" + ruby("中国", "zhōngguó") + "！<br>\n"},
            // The piece runs on over "?" and is cut there; "?" then stands
            // in both lines and is copied.
            {"a piece is cut at the cut set", "ni3hao3, zhong1guo2?\r\n你好   , 中国      ?\r\n",
             ruby("你好", "ni3hao3") + "," + ruby("中国", "zhong1guo2") + "?<br>\n"},
            {"a character without reading stands alone", "ni3 囧 \r\n你  囧 \r\n",
             ruby("你", "ni3") + "囧<br>\n"},
            // 丄 is 81 41, 乤 81 61: trail bytes "A" and "a". Characters
            // are compared as characters, not folded like letters.
            {"characters are not folded like letters", "乤 \r\n丄\r\n",
             ruby("丄", "乤") + "<br>\n"},
            {"two pairs", "ni3 \r\n你  \r\nhao3 \r\n好   \r\n",
             ruby("你", "ni3") + "<br>\n" + ruby("好", "hao3") + "<br>\n"},
            // At a single-byte character the pair ends; a run of characters
            // still gets its ruby, with nothing above it.
            {"readings run out at a blank", "ni3\r\n你  好\r\n",
             ruby("你", "ni3") + ruby("好", "") + "<br>\n"},
            {"readings run out at a character", "ni3\r\n你 好\r\n",
             ruby("你", "ni3") + ruby("好", "") + "<br>\n"},
        });
}

// A segmented text (flag::segmentation) is laid out word by word with no
// blank after a word: every blank after one is the text's own (segmentation
// puts one between neighbouring words and keeps the text's), and only the
// blank before a word that follows other text is the layout's. The results
// are the layouts of "I love 中国 very", "I love中国very" (segmented as
// "I love中国 very"), "我们 走吧" and "我爱中国 very" with tone digits.
TEST(RubyBody, SegmentedWordsKeepTheBlanksAfterThem) {
    const struct {
        const char* id;
        StackedLayout layout;
        std::string result;
        std::string expected;  // after the opening paragraph tag
    } cases[] = {
        {"blank after a word before text", StackedLayout::readingAbove,
         "I love  zhong1guo2 very\r\nI love  中国       very\r\n",
         "I love " + ruby("中国", "zhong1guo2") + " very<br>\n"},
        {"no blank before a word after text", StackedLayout::readingAbove,
         "I love zhong1guo2 very\r\nI love 中国       very\r\n",
         "I love" + ruby("中国", "zhong1guo2") + " very<br>\n"},
        {"words after words", StackedLayout::readingAbove,
         "wo3men5  zou3  ba5\r\n我们     走    吧 \r\n",
         ruby("我们", "wo3men5") + " " + ruby("走", "zou3") + " " + ruby("吧", "ba5") + "<br>\n"},
        {"a word shorter than its reading", StackedLayout::readingAbove,
         "wo3  ai4  zhong1guo2 very\r\n我   爱   中国       very\r\n",
         ruby("我", "wo3") + " " + ruby("爱", "ai4") + " " + ruby("中国", "zhong1guo2") +
             " very<br>\n"},
        {"hanzi above", StackedLayout::hanziAbove,
         "I love  中国       very\r\nI love  zhong1guo2 very\r\n",
         "I love " + ruby("zhong1guo2", "中国") + " very<br>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const GbkText result = utf8ToGbk(c.result);
        EXPECT_EQ(gbkToUtf8(rubyBody(result.bytes, c.layout, true)), kParagraph + c.expected);
    }
    // The documents read the pairs through the same walk.
    const Document document = wordDocument(WordDocumentKind::ruby, utf8ToGbk(cases[0].result),
                                           StackedLayout::readingAbove, ExportOptions{}, true);
    const auto* after = std::get_if<TextRun>(&document.paragraphs[0].inlines.back());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->text, " very");
}

TEST(RubyBody, HanziAbovePinyinTakesTheReadingAsBase) {
    runBodyCases(StackedLayout::hanziAbove, {
                                                {"worked pair", "你  好\r\nni3 hao3\r\n",
                                                 ruby("ni3", "你") + ruby("hao3", "好") + "<br>\n"},
                                                {"punctuation", "你 好  ， \r\nnǐ hǎo ， \r\n",
                                                 ruby("nǐ", "你") + ruby("hǎo", "好") + "，<br>\n"},
                                                {"blank reading line below", "你\r\n  \r\n", ""},
                                            });
}

// Text of the result never becomes mark-up of the page.
TEST(RubyBody, MarkUpInTheResultIsWrittenAsText) {
    runBodyCases(StackedLayout::readingAbove,
                 {
                     {"tags and entities", "ni3 <b>&amp;x\r\n你  <b>&amp;x\r\n",
                      ruby("你", "ni3") + "&lt;b&gt;&amp;amp;x<br>\n"},
                     {"a script", "<script>alert(1)</script>\r\n<script>alert(1)</script>\r\n",
                      "&lt;script&gt;alert(1)&lt;/script&gt;<br>\n"},
                     // The reading piece runs to the end and is cut at "<".
                     {"mark-up after a reading", "ni3 <i> \r\n你  <i>\r\n",
                      ruby("你", "ni3") + "&lt;i&gt;<br>\n"},
                 });
}

// Results of any shape, in both layouts: the walk stays inside its lines and
// nothing of the text becomes mark-up. Once the page's own tags are taken
// out, no "<" or ">" is left, and every ruby is closed.
TEST(RubyBody, AnyTextStaysText) {
    const std::vector<std::string> pieces = {
        gbk("你"), gbk("好"), gbk("，"), gbk("！"), gbk("ǐ"), "\xAA\xA1", "\x81", "a",
        "3",       " ",       " ",       "  ",      ",",      "?",        "(",    "<",
        ">",       "&",       "!",       ".",       "\r\n",   "\n",       "\t"};
    std::mt19937 random(20240611);
    const char* const tags[] = {"<p class=\"orvalis\">",
                                "<ruby>",
                                "</ruby>",
                                "<rb>",
                                "</rb>",
                                "<rp>",
                                "</rp>",
                                "<rt>",
                                "</rt>",
                                "<br>"};
    for (int round = 0; round < 3000; ++round) {
        std::string result;
        const int length = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < length; ++i)
            result += pieces[random() % pieces.size()];
        for (StackedLayout layout : {StackedLayout::readingAbove, StackedLayout::hanziAbove}) {
            std::string body = rubyBody(result, layout);
            std::size_t opened = 0, closed = 0;
            for (const char* tag : tags) {
                const std::string t(tag);
                for (std::size_t at; (at = body.find(t)) != std::string::npos;) {
                    body.erase(at, t.size());
                    opened += t == "<ruby>";
                    closed += t == "</ruby>";
                }
            }
            ASSERT_EQ(opened, closed);
            ASSERT_EQ(body.find_first_of("<>"), std::string::npos)
                << "result " << ::testing::PrintToString(result);
        }
    }
}

TEST(RubyStyle, PiecesAndTheirPlaces) {
    ExportOptions o;
    o.fontNameHz = utf8ToGbk("宋体").bytes;
    o.fontNamePy = "Arial";
    o.fontSizeHz = 10.5f;
    o.fontSizePy = 12;
    o.colorHz = 0x0000FF;  // red
    o.colorPy = 0x563412;
    o.alignMode = 3;
    EXPECT_EQ(gbkToUtf8(rubyStyleBlock(o, StackedLayout::readingAbove)),
              "<style>\n"
              ".orvalis {font-size:10.5pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans "
              "CJK SC\",serif;color:#FF0000;}\n"
              "ruby {font-size:10.5pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;ruby-align:left;}\n"
              "rt {font-size:12pt;font-family:\"Arial\",\"Noto Sans CJK SC\",\"Noto Serif CJK "
              "SC\",sans-serif;color:#123456;padding:0 0.2em;}\n"
              "</style>\n");
    // Hanzi above: the base is the reading line's style, the ruby text the
    // hanzi's; the paragraph keeps the hanzi style.
    EXPECT_EQ(gbkToUtf8(rubyStyleBlock(o, StackedLayout::hanziAbove)),
              "<style>\n"
              ".orvalis {font-size:10.5pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans "
              "CJK SC\",serif;color:#FF0000;}\n"
              "ruby {font-size:12pt;font-family:\"Arial\",\"Noto Sans CJK SC\",\"Noto Serif CJK "
              "SC\",sans-serif;color:#123456;ruby-align:left;}\n"
              "rt {font-size:10.5pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;padding:0 0.2em;}\n"
              "</style>\n");
}

// Sizes and colours no document can hold become the defaults' (36 and 24
// points, red; 24 points are hps48 in a field, which counts half points) in the page and in the
// phonetic-guide fields alike, never an invisible, "nan" or wrapped value.
TEST(RubyStyle, UnusableSizesAndColoursBecomeTheDefaults) {
    const float unusable[] = {0, -3, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), 1e30f};
    for (const float size : unusable) {
        SCOPED_TRACE(size);
        ExportOptions o;
        o.fontNameHz = o.fontNamePy = "Arial";
        o.fontSizeHz = o.fontSizePy = size;
        o.colorHz = 0x1000000;
        o.colorPy = 0xFFFFFFFF;
        EXPECT_EQ(rubyStyleBlock(o, StackedLayout::readingAbove),
                  "<style>\n"
                  ".orvalis {font-size:36pt;font-family:\"Arial\",\"Noto Sans CJK SC\",\"Noto "
                  "Serif CJK SC\",sans-serif;color:#FF0000;}\n"
                  "ruby {font-size:36pt;font-family:\"Arial\",\"Noto Sans CJK SC\",\"Noto Serif "
                  "CJK SC\",sans-serif;color:#FF0000;ruby-align:center;}\n"
                  "rt {font-size:24pt;font-family:\"Arial\",\"Noto Sans CJK SC\",\"Noto Serif CJK "
                  "SC\",sans-serif;color:#FF0000;padding:0 0.2em;}\n"
                  "</style>\n");
        EXPECT_EQ(phoneticFieldCode("x", "y", StackedLayout::readingAbove, o),
                  "EQ \\* jc0 \\* \"Font:Arial\" \\* hps48\\o(\\s\\up 36(y),x)");
    }
}

TEST(RubyStyle, AlignmentTexts) {
    const std::pair<int, const char*> cases[] = {{0, "center"}, {1, " auto"}, {2, " auto"},
                                                 {3, "left"},   {4, "right"}, {7, " auto"}};
    for (const auto& [mode, text] : cases) {
        ExportOptions o;
        o.alignMode = mode;
        EXPECT_NE(rubyStyleBlock(o, StackedLayout::readingAbove)
                      .find(std::string("ruby-align:") + text + ";}"),
                  std::string::npos)
            << mode;
    }
}

TEST(RubyStyle, PointSizesAndColours) {
    const std::pair<float, const char*> sizes[] = {{12, "12"},   {10.5f, "10.5"}, {36, "36"},
                                                   {100, "100"}, {0, "0"},        {7.25f, "7.2"}};
    for (const auto& [size, text] : sizes)
        EXPECT_EQ(pointSizeText(size), text) << size;
    EXPECT_EQ(colourHex(0x0000FF), "FF0000");
    EXPECT_EQ(colourHex(0xFF0000), "0000FF");
    EXPECT_EQ(colourHex(0x00FF00), "00FF00");
    EXPECT_EQ(colourHex(0x0A0B0C), "0C0B0A");
}

constexpr std::string_view kSerifFallback = ",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif";

// The faces of other systems fall back to this platform's CJK face of
// their kind, then to the generic family: 楷体 to a brush face where one is
// installed, the sans faces to a sans face, any other to a serif face.
TEST(RubyStyle, FontsFallBackToTheirKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"楷体", "\"楷体\",\"AR PL UKai CN\",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif"},
        {"KaiTi", "\"KaiTi\",\"AR PL UKai CN\",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif"},
        {"黑体", "\"黑体\",\"Noto Sans CJK SC\",\"Noto Serif CJK SC\",sans-serif"},
        {"Microsoft YaHei",
         "\"Microsoft YaHei\",\"Noto Sans CJK SC\",\"Noto Serif CJK SC\",sans-serif"},
        {"ARIAL", "\"ARIAL\",\"Noto Sans CJK SC\",\"Noto Serif CJK SC\",sans-serif"},
        {"宋体", "\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif"},
        {"Times New Roman", "\"Times New Roman\",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif"},
        {"", "\"\",\"Noto Serif CJK SC\",\"Noto Sans CJK SC\",serif"},
    };
    for (const auto& [name, families] : cases) {
        SCOPED_TRACE(name);
        ExportOptions o;
        o.fontNameHz = utf8ToGbk(name).bytes;
        const std::string block = gbkToUtf8(rubyStyleBlock(o, StackedLayout::readingAbove));
        EXPECT_NE(block.find(std::string(".orvalis {font-size:36pt;font-family:") + families + ";"),
                  std::string::npos)
            << block;
    }
    // 楷 read from the middle of two other characters (锌琍)
    // is no 楷.
    ExportOptions o;
    o.fontNameHz = "\xD0\xBF\xAC\x50";
    EXPECT_NE(rubyStyleBlock(o, StackedLayout::readingAbove)
                  .find("\"" + o.fontNameHz + "\"" + std::string(kSerifFallback)),
              std::string::npos);
}

// A font name is a quoted CSS string: whatever it holds (quotes,
// backslashes, a comment's opening, ";", "}", mark-up), the rules after it
// keep their sizes and colours and the style element ends where it should.
TEST(RubyStyle, FontNamesStayInsideTheirDeclaration) {
    const struct {
        const char* name;
        const char* css;
    } cases[] = {
        {"My \"Font\"", "\"My \\\"Font\\\"\""},
        {"Back\\slash", "\"Back\\\\slash\""},
        {"A/*B", "\"A/*B\""},
        {"Evil;}</style><script>x()</script>",
         "\"Evil;}\\3C /style\\3E \\3C script\\3E x()\\3C /script\\3E \""},
        {"Tab\there", "\"Tab\\9 here\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportOptions o;
        o.fontNameHz = c.name;
        o.fontNamePy = "Noto Sans CJK SC";
        o.fontSizePy = 14;
        o.colorPy = 0x000080;
        const std::string block = rubyStyleBlock(o, StackedLayout::readingAbove);
        const std::string families = c.css + std::string(kSerifFallback);
        EXPECT_EQ(block,
                  "<style>\n.orvalis {font-size:36pt;font-family:" + families +
                      ";color:#FF0000;}\nruby {font-size:36pt;font-family:" + families +
                      ";color:#FF0000;ruby-align:center;}\n"
                      "rt {font-size:14pt;font-family:\"Noto Sans CJK SC\",\"Noto Sans CJK "
                      "SC\",\"Noto Serif CJK SC\",sans-serif;color:#800000;padding:0 0.2em;}\n"
                      "</style>\n");
    }

    // A stray lead byte neither takes the character after it along (the
    // page's reader sees "\xFF<" as two characters) nor stays to pair with
    // the next character's first byte.
    ExportOptions o;
    o.fontNameHz = "A\xFF</style>\xD6;\x80}B\xB7>\xBE{C";
    const std::string stray = rubyStyleBlock(o, StackedLayout::readingAbove);
    EXPECT_NE(stray.find("font-family:\"A\\3C /style\\3E ;}B\\3E \xBE{C\","), std::string::npos)
        << stray;
    EXPECT_EQ(stray.find('<', 1), stray.size() - 9);
}

TEST(RubyExportCheck, StackedLayoutWithSpacesOnly) {
    using enum RubyExportCheck;
    const std::pair<std::uint32_t, RubyExportCheck> cases[] = {
        {flag::readingAbove | flag::spaces, ok},
        {flag::hanziAbove | flag::spaces | flag::toneMarks, ok},
        {flag::readingAbove, noSpaces},
        {flag::hanziAbove, noSpaces},
        {flag::spaces, notStacked},
        {flag::hanziLeft | flag::spaces, notStacked},
        {flag::readingLeft, notStacked},  // the layout is reported first
    };
    for (const auto& [flags, expected] : cases)
        EXPECT_EQ(checkRubyExport(flags), expected) << std::hex << flags;
    EXPECT_EQ(stackedLayout(flag::hanziAbove), StackedLayout::hanziAbove);
    EXPECT_EQ(stackedLayout(flag::readingAbove | flag::hanziAbove), StackedLayout::readingAbove);
}

TEST(RubyPageFile, EmptyResultGivesStyleAndParagraph) {
    const ExportOptions o;
    const std::string file = rubyPageFileFromUtf8("", StackedLayout::readingAbove, o);
    EXPECT_EQ(file,
              "\xEF\xBB\xBF<style>\r\n"
              ".orvalis {font-size:36pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;}\r\n"
              "ruby {font-size:36pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;ruby-align:center;}\r\n"
              "rt {font-size:24pt;font-family:\"宋体\",\"Noto Serif CJK SC\",\"Noto Sans CJK "
              "SC\",serif;color:#FF0000;padding:0 0.2em;}\r\n"
              "</style>\r\n"
              "<p class=\"orvalis\">\r\n");
}

TEST(RubyPageFile, Utf8WithCrLfAndCharactersOutsideGbk) {
    // 𠀀 and 😀 have no GBK code: they cross the engine as placeholders.
    const std::string file = rubyPageFileFromUtf8("ni3 𠀀 😀\r\n你  𠀀 😀\n",
                                                  StackedLayout::readingAbove, ExportOptions{});
    ASSERT_TRUE(file.starts_with("\xEF\xBB\xBF"));
    EXPECT_TRUE(isValidUtf8(file));
    for (std::size_t i = file.find('\n'); i != std::string::npos; i = file.find('\n', i + 1))
        ASSERT_EQ(file[i - 1], '\r') << "bare LF at " << i;
    EXPECT_NE(file.find("<rb>你</rb><rp>(</rp><rt>ni3</rt>"), std::string::npos);
    EXPECT_NE(file.find("</ruby>\r\n𠀀😀<br>\r\n"), std::string::npos);
}

TEST(RubyPageFile, WrittenWhole) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "Orvalis.html";
    ASSERT_TRUE(writeFileBytes(path, "old"));
    EXPECT_TRUE(writeRubyPageFile(path, "new page"));
    EXPECT_EQ(readFileBytes(path), "new page");
    EXPECT_FALSE(writeRubyPageFile(dir.path() / "no such folder" / "a.html", "x"));
}

// The page written as it is produced, from a result in pieces with
// placeholders of their own (𠀀 and 😀 have no GBK code), as the command line
// hands them on: the bytes of the page of the pieces joined. A result that
// cannot be had to its end leaves the old file.
TEST(RubyPageFile, WrittenPieceByPieceAsMadeWhole) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "Orvalis.html";
    const struct {
        StackedLayout layout;
        std::vector<std::string> pieces;
    } cases[] = {
        {StackedLayout::readingAbove,
         {"ni3 hao3 𠀀\r\n你  好   𠀀\r\n", "\r\n\r\n", "a <b> & 😀\r\na <b> & 😀\r\n",
          "hao3 \r\n好"}},
        {StackedLayout::hanziAbove, {"你  好   😀\r\nni3 hao3 😀\r\n", "世 𠀀\r\nshi4 𠀀\r\n"}},
    };
    ExportOptions options;
    options.fontNameHz = "Noto \"Serif\"";
    for (const auto& c : cases) {
        std::vector<GbkText> pieces;
        std::string joined;
        for (const std::string& piece : c.pieces) {
            pieces.push_back(utf8ToGbk(piece));
            joined += piece;
        }
        auto next = [&pieces](std::size_t failAfter) -> NextResultPiece {
            return [&pieces, failAfter, at = std::size_t{0}](const GbkText*& piece) mutable {
                if (at == failAfter) return false;
                piece = at < pieces.size() ? &pieces[at] : nullptr;
                ++at;
                return true;
            };
        };
        ASSERT_TRUE(writeRubyPageFile(path, c.layout, options, next(SIZE_MAX)));
        const std::string page = readFileBytes(path).value_or("");
        EXPECT_EQ(page, rubyPageFileFromUtf8(joined, c.layout, options));
        EXPECT_NE(page.find("😀"), std::string::npos);
        EXPECT_NE(page.find("𠀀"), std::string::npos);
        EXPECT_FALSE(writeRubyPageFile(path, c.layout, options, next(1)));
        EXPECT_EQ(readFileBytes(path), page);
    }
}

// Whole pages of a realistic result, compared with the files in golden/.
// ORVALIS_UPDATE_GOLDEN=1 writes them anew (then review the difference).
TEST(RubyPageFile, GoldenPages) {
    // The converter's results for "银行行长说：“你好，中国！”", a blank line
    // and "Orvalis 1.0 <tag> & Co." (tone marks), and for "银行行长说" and
    // "你好，中国！" (capitals, tone digits).
    const std::string readingAbove =
        "yín háng háng zhǎng shuō ： “ nǐ hǎo ， zhōng guó ！ ” \r\n"
        "银  行   行   长    说   ： “ 你 好  ， 中    国  ！ ” \r\n"
        "\r\n"
        "\r\n"
        "Orvalis 1.0 <tag> & Co.\r\n"
        "Orvalis 1.0 <tag> & Co.\r\n";
    const std::string hanziAbove =
        "银   行    行    长     说    \r\n"
        "Yin2 Hang2 Hang2 Zhang3 Shuo1 \r\n"
        "你  好   ， 中     国   ！ \r\n"
        "Ni3 Hao3 ， Zhong1 Guo2 ！ \r\n";
    ExportOptions options;
    options.fontNamePy = "Times New Roman";
    options.fontSizePy = 10.5f;
    options.alignMode = 1;
    options.colorPy = 0x800000;
    struct Golden {
        const char* file;
        const std::string& result;
        StackedLayout layout;
    };
    const Golden pages[] = {{"reading_above.html", readingAbove, StackedLayout::readingAbove},
                            {"hanzi_above.html", hanziAbove, StackedLayout::hanziAbove}};
    const std::filesystem::path folder = ORVALIS_EXPORT_GOLDEN_DIR;
    const char* update = std::getenv("ORVALIS_UPDATE_GOLDEN");
    for (const Golden& g : pages) {
        const std::string page = rubyPageFileFromUtf8(g.result, g.layout, options);
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(writeFileBytes(folder / g.file, page));
            continue;
        }
        EXPECT_EQ(page, readFileBytes(folder / g.file).value_or("<missing>")) << g.file;
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Collects the walk's pieces: "你=ni3" for a ruby, texts as they are.
class PairsSeen final : public RubyWalkVisitor {
  public:
    void character(char c) override { seen.push_back(std::string(1, c)); }
    void sameText(std::string_view t) override { seen.push_back(gbkToUtf8(t)); }
    void ruby(std::string_view hanzi, std::string_view reading) override {
        seen.push_back(gbkToUtf8(hanzi) + "=" + gbkToUtf8(reading));
    }
    void pairEnd() override {}
    std::vector<std::string> seen;
};

// Results as the layout writes them: a one-column reading (a, ā, initials)
// is padded with two blanks, not one; a reading is found in the columns
// over its characters whatever their widths, in both layouts.
TEST(RubyWalk, EachReadingOverItsOwnCharacters) {
    const std::vector<std::string> tones = {"好=hǎo",   "啊=a",     "，",     "我=wǒ", "们=men",
                                            "走=zǒu",   "吧=ba",    "。",     "阿=ā",  "Q",
                                            "正=zhèng", "传=zhuàn", "是=shì", "鲁=lǔ", "迅=xùn",
                                            "的=de",    "小=xiǎo",  "说=shuō"};
    const std::vector<std::string> initials = {"好=h", "啊=a", "，",   "我=w", "们=m", "走=z",
                                               "吧=b", "。",   "阿=a", "Q",    "正=z", "传=z",
                                               "是=s", "鲁=l", "迅=x", "的=d", "小=x", "说=s"};
    const std::vector<std::string> bopomofo = {
        "好=ㄏㄠˇ", "啊=·ㄚ",   "，",         "我=ㄨㄛˇ", "们=·ㄇㄣ",   "走=ㄗㄡˇ",
        "吧=·ㄅㄚ", "。",       "阿=ㄚ",      "Q",        "正=ㄓㄥˋ",   "传=ㄓㄨㄢˋ",
        "是=ㄕˋ",   "鲁=ㄌㄨˇ", "迅=ㄒㄩㄣˋ", "的=·ㄉㄜ", "小=ㄒㄧㄠˇ", "说=ㄕㄨㄛ"};
    const struct {
        const char* reading;
        const char* hanzi;
        const std::vector<std::string>& expected;
    } cases[] = {
        {"hǎo a  ， wǒ men zǒu ba 。 ā  Q zhèng zhuàn shì lǔ xùn de xiǎo shuō ",
         "好  啊 ， 我 们  走  吧 。 阿 Q 正    传    是  鲁 迅  的 小   说   ", tones},
        {"h  a  ， w  m  z  b  。 a  Q z  z  s  l  x  d  x  s  ",
         "好 啊 ， 我 们 走 吧 。 阿 Q 正 传 是 鲁 迅 的 小 说 ", initials},
        {"ㄏㄠˇ ·ㄚ ， ㄨㄛˇ ·ㄇㄣ ㄗㄡˇ ·ㄅㄚ 。 ㄚ Q ㄓㄥˋ ㄓㄨㄢˋ ㄕˋ ㄌㄨˇ ㄒㄩㄣˋ ·ㄉㄜ "
         "ㄒㄧㄠˇ ㄕㄨㄛ ",
         "好     啊   ， 我     们     走     吧     。 阿 Q 正     传       是   鲁     "
         "迅       的     小       说     ",
         bopomofo},
    };
    for (const auto& c : cases) {
        for (StackedLayout layout : {StackedLayout::readingAbove, StackedLayout::hanziAbove}) {
            SCOPED_TRACE(c.reading);
            const bool above = layout == StackedLayout::readingAbove;
            const std::string result = std::string(above ? c.reading : c.hanzi) + "\r\n" +
                                       (above ? c.hanzi : c.reading) + "\r\n";
            PairsSeen seen;
            walkRubyPairs(utf8ToGbk(result).bytes, layout, seen);
            EXPECT_EQ(seen.seen, c.expected);
        }
    }
}

}  // namespace
}  // namespace orv
