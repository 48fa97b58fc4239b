#include "conversion/conversion_driver.h"

#include <gtest/gtest.h>

#include "engine/hanzi.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "text/text_parts.h"

namespace orv {
namespace {

class Driver : public ::testing::Test {
  protected:
    Driver() {
        dict_.charReadings = hz::zhong + "zhong1\n" + hz::wen + "wen2\n";
        dict_.altCharReadings = hz::zhong + "zung1\n";
        dict_.wubiCodes = hz::zhong + " khk,khk\r\n";
        reindex(dict_);
    }

    std::string run(std::string input, std::uint32_t flags) {
        return runConversion(dict_, switches_, session_, input, flags);
    }

    CharDictionary dict_;
    EngineSwitches switches_;
    ConversionSession session_;
};

TEST_F(Driver, WrapsTheInputBeforeConverting) {
    switches_.lineWrapOn = true;
    switches_.wrapWidth = 4;
    EXPECT_EQ(run(hz::zhong + hz::wen + hz::zhong, flag::toneDigits), "zhong1wen2\r\nzhong1");
    EXPECT_EQ(session_.lastFlags, flag::toneDigits);
    switches_.lineWrapOn = false;
    EXPECT_EQ(run(hz::zhong + hz::wen + hz::zhong, 0), "zhongwenzhong");
}

TEST_F(Driver, WubiCodesWinOverTheAltNotation) {
    switches_.notation = Notation::altNotation;
    EXPECT_EQ(run(hz::zhong, 0), "zung1");
    switches_.notation = chooseNotation(false, true, 1, true);
    EXPECT_EQ(run(hz::zhong, 0), "khk");
}

// A long text converted in parts on several threads gives exactly what it
// gives in one piece, whatever the layout: the parts are cut only at line
// feeds that end a line (not at one that is the second byte of a character),
// and phrases still see across the cut.
TEST_F(Driver, PartsOnSeveralThreadsGiveTheWholeResult) {
    dict_.charReadings += hz::yin + "yin2\n" + hz::hang + "xing2\n" + hz::yi + "yi1\n" + hz::ge +
                          "ge4\n" + hz::hao + "hao3\n";
    reindex(dict_);
    // 行 reads hang2 after 银, and also before a line feed and "x" (the phrase
    // "行\nx" occurs whole in the records: only a converter that sees past the
    // cut finds it).
    dict_.polyphonePhrases[hz::hang] = "\nhang2 " + hz::yin + hz::hang + " " + hz::hao + hz::hang +
                                       "\nxing2 " + hz::hang + hz::hao;
    const std::string lines[] = {
        hz::yin + hz::hang + "," + hz::yi + hz::ge + " abc\r\n",
        hz::hao + hz::hang + "\nxyz " + hz::zhong + hz::wen + "\r\n",
        "\xD6\n" + hz::zhong + "\n",  // a lead byte whose second byte is a line feed
        hz::hang + "\r\n\r\n",
    };
    std::string text;
    for (int k = 0; text.size() < (1u << 19); ++k)
        text += lines[k % 4];

    const std::uint32_t layouts[] = {0, flag::readingAbove, flag::hanziAbove, flag::hanziLeft,
                                     flag::readingLeft};
    for (std::uint32_t layout : layouts) {
        const std::uint32_t flags = layout | flag::spaces | flag::toneMarks;
        std::string whole;
        const ConversionContext ctx{dict_, switches_, nullptr, nullptr, nullptr};
        convertVavaza(ctx, text, flags, whole);

        std::string input = text;
        DriverOptions options;
        options.threads = 3;
        const std::vector<std::string> pieces =
            runConversionPieces(dict_, switches_, session_, input, flags, options);
        EXPECT_GT(pieces.size(), 1u) << layout;
        std::string joined;
        for (const std::string& piece : pieces)
            joined += piece;
        EXPECT_EQ(joined, whole) << layout;
    }
}

// A long text streams through a sink piece by piece: each piece finished on
// the thread that made it, delivered in order, the progress bar moved as the
// pieces leave; a sink that refuses a piece stops the conversion.
class Collector final : public PieceSink {
  public:
    void finish(std::string& converted, std::string_view, std::string& out) override {
        out = "<" + converted + ">";
    }
    bool deliver(std::string& piece) override {
        pieces.push_back(piece);
        return pieces.size() < limit;
    }
    std::vector<std::string> pieces;
    std::size_t limit = SIZE_MAX;
};

class Bar final : public Progress {
  public:
    void show(int maximum) override { steps += "show" + std::to_string(maximum) + " "; }
    void setPosition(int position) override { steps += std::to_string(position) + " "; }
    void hide() override { steps += "hide"; }
    std::string steps;
};

TEST_F(Driver, StreamsLongTextsThroughASink) {
    std::string text;
    while (text.size() < (1u << 20))
        text += hz::zhong + "abc " + hz::wen + "\r\n";
    const std::string whole = run(text, flag::spaces);
    Bar bar;
    DriverOptions options;
    options.threads = 2;
    options.progress = &bar;

    Collector all;
    std::string input = text;
    EXPECT_TRUE(runConversionStream(dict_, switches_, session_, input, flag::spaces, options, all));
    ASSERT_GT(all.pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : all.pieces) {
        ASSERT_TRUE(piece.size() > 2 && piece.front() == '<' && piece.back() == '>');
        joined += piece.substr(1, piece.size() - 2);
    }
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(bar.steps, "show10 2 3 4 5 6 7 8 9 10 hide");

    Collector first;
    first.limit = 1;
    input = text;
    EXPECT_FALSE(runConversionStream(dict_, switches_, session_, input, flag::spaces,
                                     DriverOptions{}, first));
    EXPECT_EQ(first.pieces.size(), 1u);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(CutAtLineEnds, OnlyAfterLineFeedsThatEndALine) {
    // "\xD6\n" is one two-byte character: no cut after its line feed.
    const std::string text = "ab\xD6\ncd\nef\ngh";
    EXPECT_EQ(cutAtLineEnds(text, 1), (std::vector<std::size_t>{0, text.size()}));
    EXPECT_EQ(cutAtLineEnds(text, 2), (std::vector<std::size_t>{0, 7, text.size()}));
    EXPECT_EQ(cutAtLineEnds(text, 8), (std::vector<std::size_t>{0, 7, 10, text.size()}));
    EXPECT_EQ(cutAtLineEnds("", 4), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(cutAtLineEnds("no line end", 3), (std::vector<std::size_t>{0, 11}));
    // Lead bytes pair up from the last byte below 0x80: after an even run the
    // line feed stands alone, after an odd one it is a second byte.
    const std::string even = "a\xD6\xD0\xCE\xC4\nbc";
    EXPECT_EQ(cutAtLineEnds(even, 4), (std::vector<std::size_t>{0, 6, even.size()}));
    const std::string odd = "\xD6\xD0\xCE\nb\nc";
    EXPECT_EQ(cutAtLineEnds(odd, 2), (std::vector<std::size_t>{0, 6, odd.size()}));
}

// Each reader of text trusts its own line end; one text cut by each.
TEST(CutAtLineEnds, EachKindOfLineEnd) {
    // A lone LF at 2, an LF after a lone lead byte at 6, CR LF at 9.
    const std::string text = "ab\ncd\xD6\nef\r\ngh";
    struct Case {
        LineEnd lineEnd;
        std::vector<std::size_t> cuts;
    };
    const Case cases[] = {
        {LineEnd::gbkLineFeed, {0, 3, 11, text.size()}},
        {LineEnd::lineFeed, {0, 3, 7, 11, text.size()}},
        {LineEnd::crLf, {0, 11, text.size()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lineEnd));
        EXPECT_EQ(cutAtLineEnds(text, text.size(), c.lineEnd), c.cuts);
        // A line end at the very end gives no empty last part.
        EXPECT_EQ(cutAtLineEnds("ab\r\n", 2, c.lineEnd), (std::vector<std::size_t>{0, 4}));
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Kana readings come from outside the engine; the driver hands the text over
// as typed (no wrapping) with the tables of the conversion.
struct Bracketing final : ExternalNotation {
    std::string convert(const CharDictionary& dict, std::string_view text,
                        std::uint32_t flags) const override {
        return "[" + std::string(text) + "|" + std::to_string(flags) + "|" +
               std::to_string(dict.charReadings.size()) + "]";
    }
};

TEST(DriverKana, AnOutsideNotationGetsTheTextAsTyped) {
    CharDictionary dict;
    dict.charReadings = "\xD6\xD0zhong1\n";
    EngineSwitches switches;
    switches.notation = Notation::kana;
    switches.lineWrapOn = true;
    switches.wrapWidth = 2;
    ConversionSession session;
    const Bracketing kana;
    DriverOptions options;
    options.external = &kana;
    std::string input = "\xD6\xD0\xD6\xD0";
    EXPECT_EQ(runConversion(dict, switches, session, input, 5, options), "[\xD6\xD0\xD6\xD0|5|9]");
    EXPECT_EQ(session.lastFlags, 5u);
    options.external = nullptr;
    EXPECT_EQ(runConversion(dict, switches, session, input, 5, options), input);

    // Chinese word lists never cut a Japanese text.
    SegmentationLists lists;
    lists.loaded = true;
    options.wordLists = &lists;
    EXPECT_EQ(runConversion(dict, switches, session, input, flag::segmentation, options), input);
    EXPECT_EQ(session.preSegmentationText, "");
}

}  // namespace
}  // namespace orv
