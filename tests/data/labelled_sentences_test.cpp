// The reader of the labelled polyphone corpora that the accuracy figures
// rest on: which files a split names, which lines a part keeps, and how a
// marked sentence and its label are taken apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "labelled_sentences.h"

namespace orv::accuracy {
namespace {

namespace fs = std::filesystem;

class CorpusFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orvalis-corpus-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    fs::path dir_;
};

TEST_F(CorpusFiles, SplitNamesAFolderOrAPathWithoutExtension) {
    struct Case {
        std::string arg;
        fs::path prefix;
        Part part;
    };
    const Case cases[] = {
        {dir_.string(), dir_ / "dev", Part::all},
        {dir_.string() + ":odd", dir_ / "dev", Part::odd},
        {(dir_ / "train").string(), dir_ / "train", Part::all},
        {(dir_ / "train").string() + ":even", dir_ / "train", Part::even},
        // Only a known part after the last colon is one.
        {(dir_ / "a:b").string(), dir_ / "a:b", Part::all},
    };
    for (const Case& c : cases) {
        const Split split = parseSplit(c.arg);
        EXPECT_EQ(split.prefix, c.prefix) << c.arg;
        EXPECT_EQ(split.part, c.part) << c.arg;
    }
}

TEST_F(CorpusFiles, PartsKeepEvenOrOddLinesAndLabelsAreNormalised) {
    write("train.sent",
          "\xE9\x93\xB6\xE2\x96\x81\xE8\xA1\x8C\xE2\x96\x81\r\n"  // 银▁行▁
          "\xE2\x96\x81\xE7\xBB\xBF\xE2\x96\x81\xE8\x89\xB2\n"    // ▁绿▁色
          "ab\xE2\x96\x81\xE4\xBA\x86\xE2\x96\x81"
          "cd\n");  // ab▁了▁cd
    write("train.lb", "hang2\r\nlu:4\nle5\n");

    const auto all = loadLabelledSentences(Split{dir_ / "train", Part::all});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0].before, "\xE9\x93\xB6");
    EXPECT_EQ((*all)[0].marked, "\xE8\xA1\x8C");
    EXPECT_EQ((*all)[0].after, "");
    EXPECT_EQ((*all)[0].label, "hang2");
    EXPECT_EQ((*all)[1].label, "lv4");
    EXPECT_EQ((*all)[2].before, "ab");
    EXPECT_EQ((*all)[2].after, "cd");

    const auto even = loadLabelledSentences(Split{dir_ / "train", Part::even});
    ASSERT_TRUE(even);
    ASSERT_EQ(even->size(), 2u);
    EXPECT_EQ((*even)[1].label, "le5");
    const auto odd = loadLabelledSentences(Split{dir_ / "train", Part::odd});
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->size(), 1u);
    EXPECT_EQ((*odd)[0].label, "lv4");
}

TEST_F(CorpusFiles, RefusesFilesThatDoNotPairUp) {
    struct Case {
        const char* what;
        std::string sentences;
        std::string labels;
    };
    const Case cases[] = {
        {"a label missing",
         "\xE2\x96\x81\xE8\xA1\x8C\xE2\x96\x81\n\xE2\x96\x81\xE8\xA1\x8C\xE2\x96\x81\n", "hang2\n"},
        {"a sentence without its closing mark", "\xE2\x96\x81\xE8\xA1\x8C\n", "hang2\n"},
        {"a sentence with nothing marked", "\xE2\x96\x81\xE2\x96\x81\n", "hang2\n"},
    };
    for (const Case& c : cases) {
        write("dev.sent", c.sentences);
        write("dev.lb", c.labels);
        EXPECT_FALSE(loadLabelledSentences(parseSplit(dir_.string()))) << c.what;
    }
    fs::remove(dir_ / "dev.lb");
    EXPECT_FALSE(loadLabelledSentences(parseSplit(dir_.string()))) << "no label file";
}

}  // namespace
}  // namespace orv::accuracy
