#include "engine/conversion_driver.h"

#include <gtest/gtest.h>

#include "engine/conversion_flags.h"
#include "engine/text_parts.h"
#include "tests/engine/hanzi.h"
#include "tests/temp_dir.h"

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
        return runConversion(dict_, switches_, session_, start_.path(), input, flags);
    }

    TempDir start_;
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
    switches_.altNotation = true;
    EXPECT_EQ(run(hz::zhong, 0), "zung1");
    switches_.wubiVersion = 1;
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
            runConversionPieces(dict_, switches_, session_, start_.path(), input, flags, options);
        EXPECT_GT(pieces.size(), 1u) << layout;
        std::string joined;
        for (const std::string& piece : pieces)
            joined += piece;
        EXPECT_EQ(joined, whole) << layout;
    }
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
}

}  // namespace
}  // namespace orv
