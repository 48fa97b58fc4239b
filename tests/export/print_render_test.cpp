// The typeset pages read back from the PDF: pdftotext -bbox gives every
// word's box, and each reading must stand centred over (or under, or beside)
// its own character, smaller, clear of its neighbours' readings, with every
// character and reading of the result there, lines broken between
// characters and pages between lines. Skipped without pdftotext.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "print/ruby_typesetter.h"
#include "reading/syllable.h"
#include "temp_dir.h"

namespace orv {
namespace {

// A character or run of them with its reading (empty: none).
struct Pair {
    std::string hanzi, reading;
};

std::size_t utf8Count(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Columns a text takes in the stacked layouts, as the layout counts them.
std::size_t columns(const std::string& utf8) {
    return static_cast<std::size_t>(displayWidth(utf8ToGbk(utf8).bytes));
}

// Lines of pairs as the stacked layout with spaces writes them: every
// reading and its characters padded to the wider of the two, a blank after
// each. Text without a reading stands in both lines.
std::string stacked(const std::vector<std::vector<Pair>>& lines, StackedLayout layout) {
    std::string out;
    for (const auto& line : lines) {
        std::string h, p;
        for (const Pair& pair : line) {
            const std::string reading = pair.reading.empty() ? pair.hanzi : pair.reading;
            const std::size_t width = std::max(columns(pair.hanzi), columns(reading));
            h += pair.hanzi + std::string(width - columns(pair.hanzi) + 1, ' ');
            p += reading + std::string(width - columns(reading) + 1, ' ');
        }
        out += layout == StackedLayout::readingAbove ? p + "\n" + h + "\n" : h + "\n" + p + "\n";
    }
    return out;
}

struct Box {
    std::string text;
    double xMin, yMin, xMax, yMax;
    int page;
    double centre() const { return (xMin + xMax) / 2; }
    double middle() const { return (yMin + yMax) / 2; }
    double height() const { return yMax - yMin; }
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

struct Pdf {
    std::vector<Box> boxes;
    int pages = 0;
    double pageWidth = 0, pageHeight = 0;
};

// The words of every page, with their page numbers.
Pdf readBack(const std::filesystem::path& pdf) {
    const std::filesystem::path html = pdf.string() + ".html";
    Pdf out;
    if (!run("pdftotext -bbox -enc UTF-8 '" + pdf.string() + "' '" + html.string() + "'"))
        return out;
    const std::string text = readFile(html);
    static const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)"
        "</word>");
    std::vector<std::size_t> pageStarts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), page);
         it != std::sregex_iterator(); ++it) {
        pageStarts.push_back(static_cast<std::size_t>(it->position()));
        out.pageWidth = std::stod((*it)[1].str());
        out.pageHeight = std::stod((*it)[2].str());
    }
    out.pages = static_cast<int>(pageStarts.size());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const auto at = static_cast<std::size_t>(m.position());
        const int pageNo = static_cast<int>(
            std::upper_bound(pageStarts.begin(), pageStarts.end(), at) - pageStarts.begin());
        out.boxes.push_back({m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()),
                             std::stod(m[3].str()), std::stod(m[4].str()), pageNo});
    }
    return out;
}

std::string dump(const Pdf& pdf) {
    std::ostringstream out;
    for (const Box& b : pdf.boxes)
        out << "\n" << b.text << " " << b.xMin << " " << b.yMin << " " << b.xMax << " " << b.yMax;
    return out.str();
}

// pdftotext may name a character by a radical the font draws with the same
// glyph (行 as U+2F8F, 长 as U+2ED3): such a character counts as any.
bool sameCharacter(const std::string& found, const std::string& expected) {
    if (found == expected) return true;
    if (found.size() != 3) return false;
    const auto a = static_cast<unsigned char>(found[0]), b = static_cast<unsigned char>(found[1]);
    return a == 0xE2 && b >= 0xBA && b <= 0xBF;  // U+2E80 to U+2FFF
}

// Words of the characters' size cut into their characters (pdftotext joins
// neighbouring CJK characters into one word; they are equally wide).
std::vector<Box> characters(const std::vector<Box>& big) {
    std::vector<Box> out;
    for (const Box& b : big) {
        const std::size_t n = utf8Count(b.text);
        const double w = (b.xMax - b.xMin) / static_cast<double>(n);
        std::size_t i = 0, k = 0;
        while (i < b.text.size()) {
            const auto c = static_cast<unsigned char>(b.text[i]);
            const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            out.push_back({b.text.substr(i, len), b.xMin + w * static_cast<double>(k), b.yMin,
                           b.xMin + w * static_cast<double>(k + 1), b.yMax, b.page});
            i += len;
            ++k;
        }
    }
    return out;
}

// Boxes in reading order: page, then line (tops within a third of a box's
// height of each other), then left to right.
void sortReadingOrder(std::vector<Box>& boxes) {
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        if (a.page != b.page) return a.page < b.page;
        if (std::fabs(a.yMin - b.yMin) > a.height() / 3) return a.yMin < b.yMin;
        return a.xMin < b.xMin;
    });
}

class PrintedPages : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::access("/usr/bin/pdftotext", X_OK) != 0) GTEST_SKIP() << "needs pdftotext";
    }

    // The pages of `lines`; `print` as given.
    Pdf typeset(const std::vector<std::vector<Pair>>& lines, StackedLayout layout,
                const ExportOptions& options, const std::string& name,
                const PrintOptions& print = {}) {
        const GbkText result = utf8ToGbk(stacked(lines, layout));
        const std::filesystem::path pdf = dir_.path() / (name + ".pdf");
        EXPECT_TRUE(bool(writeRubyPdf(pdf, result, layout, options, PaperSize::a4, print)));
        return readBack(pdf);
    }

    TempDir dir_;
};

ExportOptions sizes(float hanzi, float reading) {
    ExportOptions o;
    // Noto's CJK font draws Latin digits with glyphs its text map cannot
    // name (pdftotext reads "yin2" as "yin"): the readings take a Latin font.
    o.fontNameHz = "Noto Sans CJK SC";
    o.fontNamePy = "DejaVu Sans";
    o.fontSizeHz = hanzi;
    o.fontSizePy = reading;
    return o;
}

// Every reading against the character under (or over) it: the reading's
// box is centred on the character's within `tolerance` points, lower than
// it, on the same page, and clear of the next reading on its line; and the
// characters and readings in reading order are those given.
void expectRubiesInPlace(const Pdf& pdf, const std::vector<std::vector<Pair>>& lines,
                         StackedLayout layout, double tolerance) {
    ASSERT_GT(pdf.pages, 0);
    double tallest = 0;
    for (const Box& b : pdf.boxes)
        tallest = std::max(tallest, b.height());
    std::vector<Box> big, small;
    for (const Box& b : pdf.boxes)
        (b.height() > tallest * 0.8 ? big : small).push_back(b);
    std::vector<Box> hanzi = characters(big);
    sortReadingOrder(hanzi);
    sortReadingOrder(small);
    // pdftotext may cut a reading where the glyphs meet (yin|2): pieces
    // that touch are one word, readings keep a gap between them.
    std::vector<Box> readings;
    for (const Box& b : small) {
        if (!readings.empty()) {
            Box& last = readings.back();
            if (last.page == b.page && std::fabs(last.yMin - b.yMin) < 1 &&
                b.xMin - last.xMax < 0.5) {
                last.text += b.text;
                last.xMax = b.xMax;
                continue;
            }
        }
        readings.push_back(b);
    }
    small = readings;

    std::vector<Pair> expected;
    for (const auto& line : lines)
        for (const Pair& p : line)
            expected.push_back(p);
    std::size_t h = 0, r = 0;
    for (const Pair& pair : expected) {
        ASSERT_LT(h, hanzi.size()) << "missing " << pair.hanzi;
        const Box& first = hanzi[h];
        ASSERT_TRUE(sameCharacter(first.text, pair.hanzi.substr(0, first.text.size())))
            << first.text << " for " << pair.hanzi;
        std::string printed = pair.hanzi;
        std::erase(printed, ' ');
        const std::size_t count = utf8Count(printed);
        ASSERT_LE(h + count, hanzi.size());
        const Box& last = hanzi[h + count - 1];
        h += count;
        if (pair.reading.empty()) continue;
        ASSERT_LT(r, small.size()) << "missing " << pair.reading;
        const Box& reading = small[r++];
        EXPECT_EQ(reading.text, pair.reading);
        EXPECT_EQ(reading.page, first.page) << pair.reading;
        EXPECT_NEAR(reading.centre(), (first.xMin + last.xMax) / 2, tolerance) << pair.reading;
        EXPECT_LT(reading.height(), first.height()) << pair.reading;
        if (layout == StackedLayout::readingAbove)
            EXPECT_LT(reading.middle(), first.yMin) << pair.reading;
        else
            EXPECT_GT(reading.middle(), first.yMax) << pair.reading;
    }
    EXPECT_EQ(h, hanzi.size()) << "characters beyond the text";
    EXPECT_EQ(r, small.size()) << "readings beyond the text";
    for (std::size_t i = 0; i + 1 < small.size(); ++i) {
        const Box& a = small[i];
        const Box& b = small[i + 1];
        if (a.page == b.page && std::fabs(a.yMin - b.yMin) < 1) {
            EXPECT_LT(a.xMax, b.xMin) << a.text << " touches " << b.text;
        }
    }
    // Nothing beyond the margins (15 mm, 42.5 points).
    for (const Box& b : pdf.boxes) {
        EXPECT_GE(b.xMin, 42.5 - 2) << b.text;
        EXPECT_LE(b.xMax, pdf.pageWidth - 42.5 + 2) << b.text;
        EXPECT_LE(b.yMax, pdf.pageHeight - 42.5 + 2) << b.text;
    }
}

// Readings over and under their characters in the notations the exports
// carry: tone marks, tone digits, 注音符号, Wubi codes, readings much wider
// than their characters, a word read as one, punctuation and Latin text
// without readings.
TEST_F(PrintedPages, EachReadingCentredOnItsCharacters) {
    const struct Case {
        const char* name;
        StackedLayout layout;
        std::vector<std::vector<Pair>> lines;
    } cases[] = {
        {"marks-above",
         StackedLayout::readingAbove,
         {{{"你", "nǐ"}, {"好", "hǎo"}, {"，", ""}, {"中", "zhōng"}, {"国", "guó"}, {"！", ""}},
          {{"我", "wǒ"}, {"们", "men"}}}},
        {"digits-below",
         StackedLayout::hanziAbove,
         {{{"银", "yin2"}, {"行", "hang2"}, {"长", "zhang3"}, {"。", ""}}}},
        {"bopomofo",
         StackedLayout::readingAbove,
         {{{"你", "ㄋㄧˇ"}, {"好", "ㄏㄠˇ"}, {"中", "ㄓㄨㄥ"}, {"国", "ㄍㄨㄛˊ"}}}},
        {"wubi-below", StackedLayout::hanziAbove, {{{"中", "khk"}, {"国", "lgyi"}, {"人", "w"}}}},
        {"long-readings",
         StackedLayout::readingAbove,
         {{{"双", "shuāng"}, {"庄", "zhuāng"}, {"窗", "chuāng"}, {"一", "yī"}, {"床", "chuáng"}}}},
        {"latin-between",
         StackedLayout::readingAbove,
         {{{"Qt ", ""}, {"六", "liù"}, {"x ", ""}, {"号", "hào"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pdf pdf = typeset(c.lines, c.layout, sizes(24, 12), c.name);
        expectRubiesInPlace(pdf, c.lines, c.layout, 1.0);
    }
}

// The export options' alignment places a reading narrower than its
// character at the character's left or right edge, centres it, or spreads
// its letters over the character ("0-1-0" edge to edge, "1-2-1" with half a
// share at both ends), staying centred.
TEST_F(PrintedPages, ReadingsAlignedAsTheOptionsSay) {
    const std::vector<std::vector<Pair>> lines = {{{"你", "nǐ"}, {"好", "hǎo"}, {"和", "hé"}}};
    const struct {
        int alignMode;
        const char* edge;  // which edges meet: "left", "right", "centre", "spread"
    } cases[] = {{0, "centre"}, {3, "left"}, {4, "right"}, {1, "spread"}, {2, "spread"}};
    double natural[3] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignMode);
        ExportOptions options = sizes(40, 10);
        options.alignMode = c.alignMode;
        const Pdf pdf = typeset(lines, StackedLayout::readingAbove, options,
                                "align" + std::to_string(c.alignMode));
        double tallest = 0;
        for (const Box& b : pdf.boxes)
            tallest = std::max(tallest, b.height());
        std::vector<Box> big, small;
        for (const Box& b : pdf.boxes)
            (b.height() > tallest * 0.8 ? big : small).push_back(b);
        std::vector<Box> hanzi = characters(big);
        sortReadingOrder(hanzi);
        ASSERT_EQ(hanzi.size(), 3u);
        for (std::size_t i = 0; i < hanzi.size(); ++i) {
            const Box& h = hanzi[i];
            // The reading's letters over this character.
            double left = 1e9, right = -1e9;
            std::string text;
            for (const Box& s : small) {
                if (s.centre() < h.xMin || s.centre() > h.xMax) continue;
                left = std::min(left, s.xMin);
                right = std::max(right, s.xMax);
                text += s.text;
            }
            EXPECT_EQ(text, lines[0][i].reading);
            const std::string edge = c.edge;
            if (edge == "left") {
                EXPECT_NEAR(left, h.xMin, 1.0);
            } else if (edge == "right") {
                EXPECT_NEAR(right, h.xMax, 1.0);
            } else {
                EXPECT_NEAR((left + right) / 2, h.centre(), 1.0);
            }
            // The first case (centred) measures each reading as it is.
            if (edge == "centre") natural[i] = right - left;
            if (edge == "spread") {
                EXPECT_GT(right - left, natural[i] + 0.25 * (h.xMax - h.xMin));
            } else {
                EXPECT_NEAR(right - left, natural[i], 0.5);
            }
        }
    }
}

// A long line breaks between characters, each reading staying with its
// character, and never before a comma or full stop nor after an opening
// bracket; the lines of a long text go on over pages, each page holding
// whole lines. One page is kept as a picture for whoever looks at a build.
TEST_F(PrintedPages, LinesBreakBetweenCharactersAndPagesBetweenLines) {
    const std::vector<Pair> sentence = {
        {"我", "wǒ"},    {"们", "men"}, {"是", "shì"}, {"学", "xué"},  {"生", "shēng"},
        {"，", ""},      {"（", ""},    {"他", "tā"},  {"们", "men"},  {"）", ""},
        {"也", "yě"},    {"是", "shì"}, {"老", "lǎo"}, {"师", "shī"},  {"。", ""},
        {"中", "zhōng"}, {"国", "guó"}, {"人", "rén"}, {"说", "shuō"}, {"：", ""},
        {"你", "nǐ"},    {"好", "hǎo"}, {"！", ""},
    };
    std::vector<std::vector<Pair>> lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(sentence);
    const Pdf pdf = typeset(lines, StackedLayout::readingAbove, sizes(36, 18), "long");
    expectRubiesInPlace(pdf, lines, StackedLayout::readingAbove, 1.0);
    EXPECT_GT(pdf.pages, 1);

    double tallest = 0;
    for (const Box& b : pdf.boxes)
        tallest = std::max(tallest, b.height());
    std::vector<Box> hanzi;
    for (const Box& b : pdf.boxes)
        if (b.height() > tallest * 0.8) hanzi.push_back(b);
    hanzi = characters(hanzi);
    sortReadingOrder(hanzi);
    std::map<std::pair<int, long>, std::vector<Box>> printedLines;
    for (const Box& b : hanzi)
        printedLines[{b.page, std::lround(b.yMin)}].push_back(b);
    EXPECT_GT(printedLines.size(), lines.size()) << "no line was broken";
    for (const auto& [at, line] : printedLines) {
        const std::string where = "line " + std::to_string(at.second) + " of page " +
                                  std::to_string(at.first) + ": " + line.front().text;
        for (const char* closing : {"，", "。", "）", "：", "！"})
            EXPECT_NE(line.front().text, closing) << where;
        EXPECT_NE(line.back().text, "（") << where;
        // A line broken before the end of its text line is full: one more
        // character would not have fitted.
        if (line.back().text != "！") {
            const double width = line.back().xMax - line.back().xMin;
            EXPECT_GT(line.back().xMax + width, pdf.pageWidth - 42.5) << where;
        }
    }

    const std::filesystem::path artefact =
        std::filesystem::path(ORVALIS_PRINT_ARTEFACT_DIR) / "printed-page";
    run("pdftoppm -png -r 72 -f 1 -l 1 -singlefile '" + (dir_.path() / "long.pdf").string() +
        "' '" + artefact.string() + "'");
}

// 注音符号 on end beside each character: every sign of a reading to the
// right of its own character and left of the next one, top to bottom in
// its order, the tone sign beside the last.
TEST_F(PrintedPages, BopomofoBesideTheCharacters) {
    const std::vector<std::vector<Pair>> lines = {
        {{"你", "ㄋㄧˇ"}, {"好", "ㄏㄠˇ"}, {"的", "˙ㄉㄜ"}, {"人", "ㄖㄣˊ"}, {"。", ""}}};
    PrintOptions beside;
    beside.side = RubySide::beside;
    const Pdf pdf = typeset(lines, StackedLayout::readingAbove, sizes(36, 12), "beside", beside);
    double tallest = 0;
    for (const Box& b : pdf.boxes)
        tallest = std::max(tallest, b.height());
    std::vector<Box> big, small;
    for (const Box& b : pdf.boxes)
        (b.height() > tallest * 0.8 ? big : small).push_back(b);
    std::vector<Box> hanzi = characters(big);
    sortReadingOrder(hanzi);
    ASSERT_EQ(hanzi.size(), 5u);
    for (std::size_t i = 0; i + 1 < hanzi.size(); ++i) {
        const Box& h = hanzi[i];
        std::vector<Box> signs;
        for (const Box& s : small)
            if (s.xMin >= h.xMax - 0.5 && s.xMax <= hanzi[i + 1].xMin + 0.5) signs.push_back(s);
        std::sort(signs.begin(), signs.end(), [](const Box& a, const Box& b) {
            return std::fabs(a.middle() - b.middle()) > 1 ? a.middle() < b.middle()
                                                          : a.xMin < b.xMin;
        });
        std::string reading;
        for (const Box& s : signs) {
            reading += s.text;
            EXPECT_GT(s.yMax, h.yMin - h.height()) << s.text;
            EXPECT_LT(s.yMin, h.yMax + h.height()) << s.text;
        }
        EXPECT_EQ(reading, lines[0][i].reading) << lines[0][i].hanzi << dump(pdf);
    }
}

// Text outside GBK comes out as it is, in its place: Hangul is read back;
// a character beyond the first plane (which the PDF's text map cannot
// name) still takes its room before the next character.
TEST_F(PrintedPages, TextOutsideGbkKeepsItsPlace) {
    const std::vector<std::vector<Pair>> lines = {
        {{"한", ""}, {"中", "zhōng"}, {"𠮷", ""}, {"野", "yě"}}};
    const Pdf pdf = typeset(lines, StackedLayout::readingAbove, sizes(24, 12), "outside");
    double tallest = 0;
    for (const Box& b : pdf.boxes)
        tallest = std::max(tallest, b.height());
    std::vector<Box> big;
    for (const Box& b : pdf.boxes)
        if (b.height() > tallest * 0.8) big.push_back(b);
    std::vector<Box> hanzi = characters(big);
    sortReadingOrder(hanzi);
    std::vector<std::string> texts;
    for (const Box& b : hanzi)
        texts.push_back(b.text);
    ASSERT_EQ(texts, (std::vector<std::string>{"한", "中", "野"}));
    // 𠮷 stands between 中 and 野, about a character's width apart.
    EXPECT_GT(hanzi[2].xMin - hanzi[1].xMax, 0.8 * (hanzi[1].xMax - hanzi[1].xMin));
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    char name[] = "print_render_tests";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = {name, platform, offscreen, nullptr};
    int qtArgc = 3;
    const QGuiApplication application(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
