#include "dictionary/dictionary_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/scrambled_file.h"
#include "engine/hanzi.h"
#include "temp_dir.h"
#include "text/file_bytes.h"
#include "text/gbk.h"

namespace orv {
namespace {

class RecordingReporter final : public Reporter {
  public:
    void showMessage(std::string_view text, std::string_view caption) override {
        messages.emplace_back(text, caption);
    }
    std::vector<std::pair<std::string, std::string>> messages;
};

// A start folder with its dat/ subfolder, filled file by file.
class DatFolder : public ::testing::Test {
  protected:
    DatFolder() { std::filesystem::create_directory(start_.path() / "dat"); }

    void writeDat(const char* name, std::string_view text) {
        ASSERT_TRUE(writeScrambledFile(text, start_.path() / "dat" / name));
    }
    void writePlain(const char* name, std::string_view bytes) {
        ASSERT_TRUE(writeFileBytes(start_.path() / "dat" / name, bytes));
    }
    LoadReport load(LoadOptions options = {}) {
        return loadDictionary(dict_, start_.path(), options, reporter_);
    }

    std::string reading(const std::string& ch) const {
        auto line = tableLine(dict_.charIndex, dict_.charReadings, ch);
        return line ? std::string(gbk::trim(*line)) : "<none>";
    }
    std::string phrases(const std::string& ch) const {
        auto it = dict_.polyphonePhrases.find(ch);
        return it == dict_.polyphonePhrases.end() ? "<none>" : it->second;
    }

    TempDir start_;
    CharDictionary dict_;
    RecordingReporter reporter_;
};

TEST_F(DatFolder, MissingFilesGiveEmptyTablesAndNoMessage) {
    load({.big5System = false, .thirdToneSandhi = true});
    EXPECT_TRUE(reporter_.messages.empty());
    EXPECT_TRUE(dict_.charReadings.empty());
    EXPECT_TRUE(dict_.polyphonePhrases.empty());
    EXPECT_TRUE(dict_.altCharReadings.empty());
    EXPECT_TRUE(dict_.altPolyphonePhrases.empty());
    EXPECT_TRUE(dict_.kanaReadings.empty());
    EXPECT_TRUE(dict_.wubiCodes.empty());
    EXPECT_TRUE(dict_.bopomofo.empty());
    EXPECT_TRUE(dict_.thirdToneSandhi.empty());
}

TEST_F(DatFolder, EachDamagedDatFileIsReportedOnceAndLoadingGoesOn) {
    writePlain("e3.dat", "not scrambled at all");
    writePlain("e9.dat", "ab");  // shorter than the trailer
    writePlain("e4.dat", "");
    writeDat("e8.dat", hz::zhong + "zung1\n");
    load();
    ASSERT_EQ(reporter_.messages.size(), 3u);
    for (const auto& [text, caption] : reporter_.messages) {
        EXPECT_TRUE(text.starts_with("缺少文件!\n")) << text;
        EXPECT_EQ(caption, "缺少文件!");
    }
    EXPECT_TRUE(dict_.charReadings.empty());
    EXPECT_TRUE(dict_.wubiCodes.empty());
    EXPECT_EQ(dict_.altCharReadings, hz::zhong + "zung1\n");
}

// A file that is not there, one that cannot be read and one that is there
// but holds no table are told apart, and every report names the file by its
// path; only a damaged file shows a box during the load.
TEST_F(DatFolder, MissingUnreadableAndDamagedTablesAreToldApartByFile) {
    const std::string table = scrambleText(hz::zhong + "zhong1\n");
    struct Case {
        const char* id;
        std::function<void(const std::filesystem::path&)> make;  // makes dat/e3.dat, or not
        ScrambledRead what;
        const char* said;
    } cases[] = {
        {"missing", [](const std::filesystem::path&) {}, ScrambledRead::missing, "is missing"},
        {"a folder",
         [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
         ScrambledRead::unreadable, "cannot be read: Is a directory"},
        {"empty", [](const std::filesystem::path& file) { ASSERT_TRUE(writeFileBytes(file, "")); },
         ScrambledRead::truncated, "is damaged: it is shorter than"},
        {"cut inside the trailer",
         [&](const std::filesystem::path& file) {
             ASSERT_TRUE(writeFileBytes(file, table.substr(0, 3)));
         },
         ScrambledRead::truncated, "is damaged: it is shorter than"},
        {"cut short by a byte",
         [&](const std::filesystem::path& file) {
             ASSERT_TRUE(writeFileBytes(file, table.substr(0, table.size() - 1)));
         },
         ScrambledRead::badTrailer, "is damaged: it does not end as a table ends"},
        {"plain text",
         [](const std::filesystem::path& file) { ASSERT_TRUE(writeFileBytes(file, "zhong1\n")); },
         ScrambledRead::badTrailer, "is damaged: it does not end as a table ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TempDir start;
        const std::filesystem::path dat = start.path() / "dat";
        std::filesystem::create_directory(dat);
        ASSERT_TRUE(writeScrambledFile(hz::zhong + "zung1\n", dat / "e8.dat"));
        c.make(dat / "e3.dat");
        CharDictionary dict;
        RecordingReporter reporter;
        const LoadReport report = loadDictionary(dict, start.path(), {}, reporter);

        const TableProblem* problem = report.find(DatTable::charReadings);
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->file, "e3.dat");
        EXPECT_EQ(problem->what, c.what);
        EXPECT_EQ(report.find(DatTable::altCharReadings), nullptr);
        const std::string path = (dat / "e3.dat").string();
        EXPECT_TRUE(describeTableProblem(*problem, dat).starts_with(path + " " + c.said));
        if (isDamaged(c.what)) {
            ASSERT_EQ(reporter.messages.size(), 1u);
            EXPECT_EQ(reporter.messages[0].first, "缺少文件!\n" + path);
        } else {
            EXPECT_TRUE(reporter.messages.empty());
        }
        EXPECT_TRUE(dict.charReadings.empty());
        EXPECT_EQ(dict.altCharReadings, hz::zhong + "zung1\n");
    }
}

TEST_F(DatFolder, DamagedDatFileOnReloadKeepsTheTableItHad) {
    writeDat("e3.dat", hz::zhong + "zhong1\n");
    load();
    writePlain("e3.dat", "broken");
    load();
    EXPECT_EQ(reporter_.messages.size(), 1u);
    EXPECT_EQ(reading(hz::zhong), "zhong1");
}

TEST_F(DatFolder, UserReadingLinesComeBeforeShippedOnes) {
    writeDat("e3.dat", hz::zhong + "zhong1\n" + hz::wen + "wen2\n");
    writePlain("shengpizi.txt", hz::zhong + hz::ideographicSpace + "zhong4\r\n");
    writeDat("e8.dat", hz::zhong + "zung1\n");
    writePlain("shengpizi_yueyu.txt", hz::zhong + "jung1\n");
    load();
    EXPECT_EQ(reading(hz::zhong), "zhong4");
    EXPECT_EQ(reading(hz::wen), "wen2");
    EXPECT_EQ(dict_.charReadings.find(hz::ideographicSpace), std::string::npos);
    auto alt = tableLine(dict_.altCharIndex, dict_.altCharReadings, hz::zhong);
    ASSERT_TRUE(alt);
    EXPECT_EQ(*alt, "jung1");
}

TEST_F(DatFolder, Big5SystemReadsTheTraditionalFiles) {
    writeDat("e3.dat", hz::zhong + "zhong1\n");
    writeDat("e2.dat", "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\n");
    writeDat("e6.dat", hz::zhong + "zhong4\n");
    writeDat("e5.dat", "." + hz::hang + "\nxing2 " + hz::hang + hz::zhong + "\n");
    load({.big5System = true});
    EXPECT_EQ(reading(hz::zhong), "zhong4");
    EXPECT_EQ(phrases(hz::hang), "\nxing2 " + hz::hang + hz::zhong);
}

TEST_F(DatFolder, UserAndShippedBlocksOfOneCharacterShareItsValue) {
    writePlain("duoyinzi.txt", "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\n");
    writeDat("e2.dat", "." + hz::hang + "\r\nxing2 " + hz::hang + hz::zhong + "\r\n");
    load();
    EXPECT_EQ(phrases(hz::hang),
              "\nhang2 " + hz::yin + hz::hang + "\nxing2 " + hz::hang + hz::zhong);
}

TEST_F(DatFolder, FullWidthSpacesInUserPhraseFilesSeparatePhrases) {
    writePlain("duoyinzi.txt", "." + hz::hang + "\nhang2" + hz::ideographicSpace + hz::yin +
                                   hz::hang + hz::ideographicSpace + hz::hang + hz::jia + "\n");
    writePlain("duoyinzi_yueyu.txt",
               "." + hz::hang + "\nhong4" + hz::ideographicSpace + hz::yin + hz::hang + "\n");
    load();
    EXPECT_EQ(phrases(hz::hang), "\nhang2 " + hz::yin + hz::hang + " " + hz::hang + hz::jia);
    EXPECT_EQ(dict_.altPolyphonePhrases, "." + hz::hang + "\nhong4 " + hz::yin + hz::hang + "\n");
}

// An empty block must never swallow the block after it, whatever the line ends.
TEST_F(DatFolder, EmptyBlocksAreIgnoredAndHideNothing) {
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol == std::string("\n") ? "LF" : "CR LF");
        const std::string e = eol;
        writePlain("duoyinzi.txt", "." + hz::zhong + e + "." + hz::hang + e + "hang2 " + hz::yin +
                                       hz::hang + e + "." + hz::wen + e);
        writeDat("e2.dat", "." + hz::da + e + "." + hz::de + e + "de5 " + hz::hao + hz::de + e +
                               "." + hz::kan);
        load();
        EXPECT_EQ(phrases(hz::zhong), "<none>");
        EXPECT_EQ(phrases(hz::wen), "<none>");
        EXPECT_EQ(phrases(hz::da), "<none>");
        EXPECT_EQ(phrases(hz::kan), "<none>");
        EXPECT_EQ(phrases(hz::hang), "\nhang2 " + hz::yin + hz::hang);
        EXPECT_EQ(phrases(hz::de), "\nde5 " + hz::hao + hz::de);
        EXPECT_EQ(dict_.polyphonePhrases.size(), 2u);
    }
}

TEST(ParsePhraseText, DotsWithoutAWholeBlock) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t entries;
    } cases[] = {
        {"dot at the end", "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\n.", 1},
        {"dot and one byte", "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\n.\xD6", 1},
        {"key at the end", "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\n." + hz::zhong, 1},
        {"only a key", "." + hz::zhong, 0},
        {"no dot", "hang2 " + hz::yin + hz::hang, 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        PhraseMap map{{"stale", "\nold"}};
        parsePhraseText(c.text, map);
        EXPECT_EQ(map.size(), c.entries) << c.name;
        EXPECT_EQ(map.count("stale"), 0u) << c.name;
    }
}

TEST(ParsePhraseText, ARecordWithoutLineEndRunsToTheEnd) {
    PhraseMap map;
    parsePhraseText(
        "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\nxing2 " + hz::hang + hz::zhong, map);
    EXPECT_EQ(map[hz::hang], "\nhang2 " + hz::yin + hz::hang + "\nxing2 " + hz::hang + hz::zhong);
}

TEST_F(DatFolder, ReloadingGivesTheSameTablesAgain) {
    writePlain("duoyinzi.txt", "." + hz::hang + "\nhang2 " + hz::yin + hz::hang + "\n");
    writeDat("e2.dat", "." + hz::hang + "\nxing2 " + hz::hang + hz::zhong + "\n");
    writePlain("shengpizi.txt", hz::zhong + "zhong4\n");
    writeDat("e3.dat", hz::zhong + "zhong1\n");
    writePlain("duoyinzi_yueyu.txt", "." + hz::hang + "\nhong4 " + hz::yin + hz::hang + "\n");
    writePlain("shengpizi_yueyu.txt", hz::zhong + "jung1\n");
    load();
    const CharDictionary first = dict_;
    load();
    load();
    EXPECT_EQ(dict_.polyphonePhrases, first.polyphonePhrases);
    EXPECT_EQ(dict_.charReadings, first.charReadings);
    EXPECT_EQ(dict_.altCharReadings, first.altCharReadings);
    EXPECT_EQ(dict_.altPolyphonePhrases, first.altPolyphonePhrases);
    EXPECT_EQ(phrases(hz::hang),
              "\nhang2 " + hz::yin + hz::hang + "\nxing2 " + hz::hang + hz::zhong);
}

TEST_F(DatFolder, ReloadPicksUpChangedUserFiles) {
    writePlain("shengpizi.txt", hz::zhong + "zhong4\n");
    writeDat("e3.dat", hz::zhong + "zhong1\n");
    load();
    std::filesystem::remove(start_.path() / "dat" / "shengpizi.txt");
    load();
    EXPECT_EQ(reading(hz::zhong), "zhong1");
}

TEST_F(DatFolder, BopomofoLinesNeedATabAndTheLastKeyWins) {
    const std::string zh = "\xA8\xD3";   // ㄓ
    const std::string ang = "\xA8\xE4";  // ㄤ
    const std::string h = "\xA8\xCF";    // ㄏ
    const std::string ao = "\xA8\xE0";   // ㄠ
    writeDat("e4.dat", "zhang\t" + zh + ang + "\r\nwithout tab\nhao\told\n hao\t" + h + ao +
                           " \n\nma\t\xA8\xC7\xA8\xDA");  // ㄇㄚ, no line end
    load();
    EXPECT_EQ(dict_.bopomofo.size(), 3u);
    EXPECT_EQ(dict_.bopomofo["zhang"], zh + ang);
    EXPECT_EQ(dict_.bopomofo["hao"], h + ao);
    EXPECT_EQ(dict_.bopomofo["ma"], "\xA8\xC7\xA8\xDA");

    // A reload overwrites keys; it does not empty the map.
    writeDat("e4.dat", "hao\tnew\n");
    load();
    EXPECT_EQ(dict_.bopomofo["hao"], "new");
    EXPECT_EQ(dict_.bopomofo["zhang"], zh + ang);
}

TEST_F(DatFolder, SandhiListIsReadOnlyWhileSandhiIsOn) {
    writePlain("shangshengbiandiao.txt", hz::hao + hz::hao);
    load();
    EXPECT_TRUE(dict_.thirdToneSandhi.empty());
    load({.big5System = false, .thirdToneSandhi = true});
    EXPECT_EQ(dict_.thirdToneSandhi, hz::hao + hz::hao);
    writePlain("shangshengbiandiao.txt", "changed");
    load();
    EXPECT_EQ(dict_.thirdToneSandhi, hz::hao + hz::hao);
}

TEST_F(DatFolder, OtherTablesComeWholeFromTheirFiles) {
    writeDat("e1.dat", hz::zhong + "\xA4\xC1\xA4\xE5\xA4\xA6\n");  // ちゅう
    writeDat("e9.dat", hz::zhong + " khk,khk\r\n");
    writeDat("e7.dat", "." + hz::hang + "\nhong4 " + hz::yin + hz::hang + "\n");
    load();
    EXPECT_EQ(dict_.kanaReadings, hz::zhong + "\xA4\xC1\xA4\xE5\xA4\xA6\n");
    EXPECT_EQ(dict_.wubiCodes, hz::zhong + " khk,khk\r\n");
    EXPECT_EQ(dict_.altPolyphonePhrases, "." + hz::hang + "\nhong4 " + hz::yin + hz::hang + "\n");
    EXPECT_EQ(findInTable(dict_.wubiIndex, hz::zhong), 0u);
}

}  // namespace
}  // namespace orv
