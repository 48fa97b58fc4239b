#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/conversion_driver.h"
#include "conversion/converter.h"
#include "engine/hanzi.h"
#include "reading/conversion_flags.h"

namespace orv {
namespace {

using namespace flag;

class CountingProgress final : public Progress {
  public:
    void show(int) override { ++calls; }
    void setPosition(int) override { ++calls; }
    void hide() override { ++calls; }
    int calls = 0;
};

class AltConvert : public ::testing::Test {
  protected:
    AltConvert() {
        // 行 is listed twice: it has several readings.
        dict_.altCharReadings = hz::zhong + " zung1\r\n" + hz::hang + "hong4\r\n" + hz::wen +
                                "man4\r\n" + hz::hang + "hang4\r\n" + hz::kan + "hon3\r\n" +
                                hz::jia + "\xA8\xA1x\r\n";  // āx
        dict_.altPolyphonePhrases = "." + hz::hang + "\r\nhang4 " + hz::hang + hz::jia + "\r\n." +
                                    hz::kan + "\r\nhon1 " + hz::kan + hz::kan + "hon3\r\n." +
                                    hz::hang + "\r\nhaang4 " + hz::yin + hz::hang + "\r\n";
        reindex(dict_);
    }

    std::string convert(std::string_view input, std::uint32_t flags) {
        const ConversionContext ctx{dict_, switches_, nullptr, &progress_, &polyphoneChars_};
        std::string out = "stale";
        EXPECT_TRUE(convertAltNotation(ctx, input, flags, out));
        return out;
    }

    CharDictionary dict_;
    EngineSwitches switches_;
    CountingProgress progress_;
    std::string polyphoneChars_;
};

TEST_F(AltConvert, AsciiBytesFollowTheCaseOptions) {
    const std::string in = "ab Cd" + hz::zhong + "ef 1x-y";
    const std::pair<std::uint32_t, std::string> cases[] = {
        {capitalize, "Ab CdZung1Ef 1x-Y"},
        {allCaps, "AB CDZUNG1EF 1X-Y"},
        {0, "ab cdzung1ef 1x-y"},
    };
    for (const auto& [flags, out] : cases)
        EXPECT_EQ(convert(in, flags), out) << flags;
    // 說 (D5 66) never has its second byte upper-cased.
    EXPECT_EQ(convert(hz::shuoT + "f", allCaps), hz::shuoT + "F");
    EXPECT_EQ(progress_.calls, 0);
}

TEST_F(AltConvert, StoredFormIsShownWithoutToneSteps) {
    EXPECT_EQ(convert(hz::zhong, toneMarks | letterForms | bopomofo), "zung1");
    EXPECT_EQ(convert(hz::wen, 0), "man4");
    EXPECT_EQ(convert(hz::zhong + hz::jia, firstLetter), "z\xA8\xA1x");  // ā... stays whole
    EXPECT_EQ(convert(hz::zhong + hz::wen, spaces), "zung1 man4 ");
}

TEST_F(AltConvert, CharactersWithSeveralReadingsAreListed) {
    convert(hz::wen + hz::zhong + hz::hang, 0);
    EXPECT_NE(polyphoneChars_.find(hz::hang), std::string::npos);
    EXPECT_EQ(polyphoneChars_.find(hz::zhong), std::string::npos);
    EXPECT_EQ(polyphoneChars_.find(hz::wen), std::string::npos);
}

TEST_F(AltConvert, PhrasesFromEveryBlockOfTheCharacter) {
    EXPECT_EQ(convert(hz::hang + hz::jia, 0), "hang4\xA8\xA1x");
    EXPECT_EQ(convert(hz::yin + hz::hang, 0), hz::yin + "haang4");
    EXPECT_EQ(convert(hz::hang, 0), "hong4");
    EXPECT_EQ(convert(hz::kan + hz::kan, spaces), "hon1 hon3 ");
}

// The blocks start after "." and the character: a window that ends in a line
// break finds no key line.
TEST_F(AltConvert, KeyLinesAreNoPartOfTheBlocks) {
    EXPECT_EQ(convert(hz::hang + "\r\n", 0), "hong4\r\n");
    dict_.altPolyphonePhrases = "." + hz::hang + "\nhang4 " + hz::hang + hz::jia + "\n";
    EXPECT_EQ(convert(hz::hang + "\nh", 0), "hong4\nh");
}

TEST_F(AltConvert, ReplacementRulesReachEveryReading) {
    switches_.replacementOn = true;
    switches_.replacementRules = {"zung", "dzung", hz::zhang, "?"};
    EXPECT_EQ(convert(hz::zhong + hz::zhang, 0), "dzung1?");
}

// A long text converted in parts on several threads, which share their
// phrase lookups, gives what it gives in one piece: the readings, the
// phrases found across the cuts and the polyphonic characters met, in order.
TEST_F(AltConvert, PartsOnSeveralThreadsGiveTheWholeResult) {
    const std::string lines[] = {
        hz::yin + hz::hang + hz::zhong + "\r\n",
        hz::kan + hz::kan + " " + hz::hang + hz::jia + "x\n",
        hz::hang + "\n" + hz::wen + hz::hang + "\r\n",
    };
    std::string text;
    for (int k = 0; text.size() < (1u << 19); ++k)
        text += lines[k % 3];
    switches_.notation = Notation::altNotation;
    for (const std::uint32_t flags : {0u, spaces | capitalize | readingAbove, hanziLeft}) {
        const std::string whole = convert(text, flags);
        std::string input = text;
        ConversionSession session;
        DriverOptions options;
        options.threads = 3;
        const std::vector<std::string> pieces =
            runConversionPieces(dict_, switches_, session, input, flags, options);
        EXPECT_GT(pieces.size(), 2u);
        std::string joined;
        for (const std::string& piece : pieces)
            joined += piece;
        EXPECT_EQ(joined, whole) << flags;
        EXPECT_EQ(session.polyphoneCharsInResult, polyphoneChars_) << flags;
    }
}

}  // namespace
}  // namespace orv
