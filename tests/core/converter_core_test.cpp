#include "core/converter_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "dictionary/scrambled_file.h"
#include "gbk_chars.h"
#include "reading/conversion_flags.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

namespace orv {
namespace {

class RecordingReporter final : public Reporter {
  public:
    void showMessage(std::string_view text, std::string_view) override {
        messages.emplace_back(text);
    }
    std::vector<std::string> messages;
};

// A start folder with the tables a pinyin conversion reads.
class Core : public ::testing::Test {
  protected:
    Core() {
        std::filesystem::create_directories(dat());
        writeReadings(ZHONG "zhong1\r\n" JIA "jia1\r\n" GUO "guo2\r\n" MEI "mei3\r\n" HAO
                            "hao3\r\n");
        EXPECT_TRUE(writeScrambledFile("." JIA "\r\njie5 " GUO JIA "\r\n", dat() / "e2.dat"));
    }

    std::filesystem::path dat() const { return folder.path() / "dat"; }
    void writeReadings(const std::string& text) {
        ASSERT_TRUE(writeScrambledFile(text, dat() / "e3.dat"));
    }
    std::unique_ptr<ConverterCore> started() {
        auto core = std::make_unique<ConverterCore>(CoreEnvironment{folder.path()});
        core->readSettings();
        core->loadReplacementRules();
        core->loadDictionaries(reporter);
        return core;
    }
    std::string convert(ConverterCore& core, std::string text, std::uint32_t flags) {
        return core.convert(text, flags, {});
    }

    TempDir folder;
    RecordingReporter reporter;
};

TEST_F(Core, AJobKeepsTheTablesItWasTakenWith) {
    auto core = started();
    const ConversionJob before = core->job();
    writeReadings(ZHONG "zhang1\r\n");
    core->loadDictionaries(reporter);
    EXPECT_EQ(ConverterCore::convertWith(before, ZHONG, flag::toneDigits), "zhong1");
    EXPECT_EQ(convert(*core, ZHONG, flag::toneDigits), "zhang1");
}

TEST_F(Core, AReloadKeepsWhatAMissingOrDamagedFileGaveBefore) {
    auto core = started();
    std::filesystem::remove(dat() / "e3.dat");
    LoadReport report = core->loadDictionaries(reporter);
    ASSERT_NE(report.find(DatTable::charReadings), nullptr);
    EXPECT_EQ(report.find(DatTable::charReadings)->what, ScrambledRead::missing);
    EXPECT_EQ(convert(*core, ZHONG, flag::toneDigits), "zhong1");

    ASSERT_TRUE(writeFileBytes(dat() / "e3.dat", "xx"));
    report = core->loadDictionaries(reporter);
    ASSERT_NE(report.find(DatTable::charReadings), nullptr);
    EXPECT_EQ(report.find(DatTable::charReadings)->what, ScrambledRead::truncated);
    EXPECT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(convert(*core, ZHONG, flag::toneDigits), "zhong1");
}

TEST_F(Core, AddedPhrasesReachTheNextConversionAndSurviveASave) {
    auto core = started();
    const ConversionJob before = core->job();
    EXPECT_EQ(convert(*core, HAO JIA, flag::toneDigits), "hao3jia1");
    const PhraseAddition added = core->addPhrases(JIA, "jie5", HAO JIA);
    EXPECT_TRUE(added.mapChanged);
    EXPECT_EQ(convert(*core, HAO JIA, flag::toneDigits), "hao3jie5");
    EXPECT_EQ(ConverterCore::convertWith(before, HAO JIA, flag::toneDigits), "hao3jia1");

    // Unsaved additions are gone after a reload; saved ones come back.
    core->loadDictionaries(reporter);
    EXPECT_EQ(convert(*core, HAO JIA, flag::toneDigits), "hao3jia1");
    core->addPhrases(JIA, "jie5", HAO JIA);
    ASSERT_TRUE(core->savePhrases());
    EXPECT_EQ(convert(*started(), HAO JIA, flag::toneDigits), "hao3jie5");
    EXPECT_EQ(convert(*started(), GUO JIA, flag::toneDigits), "guo2jie5");
}

// A press of 添加 that leaves the phrase map as it was publishes no new
// tables: conversions already holding them are not the older for it, and the
// dictionary is not copied and reindexed for nothing.
TEST_F(Core, OnlyAChangedPhraseMapIsPublished) {
    auto core = started();
    struct Case {
        const char* what;
        std::string character, reading, phrases;
        bool changed;
    } cases[] = {
        {"no character", "", "jie5", HAO JIA, false},
        {"no phrases", JIA, "jie5", "", false},
        {"a phrase the line holds", JIA, "jie5", GUO JIA, false},
        {"a new phrase", JIA, "jie5", HAO JIA, true},
        {"the same phrase again", JIA, "jie5", HAO JIA, false},
        {"a new reading", JIA, "jia1", ZHONG JIA, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DictionarySnapshot before = core->job().dictionary;
        const PhraseAddition added = core->addPhrases(c.character, c.reading, c.phrases);
        EXPECT_EQ(added.mapChanged, c.changed);
        EXPECT_EQ(core->job().dictionary != before, c.changed);
    }
    EXPECT_EQ(convert(*core, HAO JIA, flag::toneDigits), "hao3jie5");
}

TEST_F(Core, TheSandhiListIsReadOnlyWhileItsSwitchIsOn) {
    ASSERT_TRUE(writeFileBytes(dat() / "shangshengbiandiao.txt", MEI HAO "\r\n"));
    auto core = started();
    EXPECT_EQ(convert(*core, MEI HAO, flag::toneDigits), "mei3hao3");
    core->settings().shangShengBianDiao = 1;
    EXPECT_EQ(convert(*core, MEI HAO, flag::toneDigits), "mei3hao3");
    core->loadThirdToneSandhiList();
    EXPECT_EQ(convert(*core, MEI HAO, flag::toneDigits), "mei2hao3");
}

TEST_F(Core, ConversionsRecordWhatTheDialogReadsLater) {
    auto core = started();
    std::string input = GUO JIA ZHONG;
    EXPECT_EQ(core->convert(input, flag::toneDigits | flag::spaces, {}), "guo2 jie5 zhong1 ");
    EXPECT_EQ(core->lastFlags(), flag::toneDigits | flag::spaces);
    EXPECT_EQ(core->polyphoneCharsInResult(), JIA);

    // Segmentation without word lists converts the text as it is, but keeps
    // the text it started from.
    input = ZHONG GUO;
    EXPECT_EQ(core->convert(input, flag::segmentation, {}), "zhongguo");
    EXPECT_EQ(core->preSegmentationText(), ZHONG GUO);
}

TEST_F(Core, TheNotationFollowsTheDialogsSwitches) {
    ASSERT_TRUE(writeScrambledFile(ZHONG " khk,kh\r\n", dat() / "e9.dat"));
    auto core = started();
    core->modes.wubiCodes = true;
    EXPECT_EQ(convert(*core, ZHONG, 0), "khk");
    core->settings().wubiVer = 2;
    EXPECT_EQ(convert(*core, ZHONG, 0), "kh");
    core->modes.wubiCodes = false;
    EXPECT_EQ(convert(*core, ZHONG, 0), "zhong");
}

// The 注音符号 bit of the option word chooses between pinyin and 注音符号
// only; the notation decides which tables a conversion needs.
TEST_F(Core, TheOptionWordAndTheSwitchesChooseTheNotationAndItsTables) {
    using T = DatTable;
    struct Case {
        bool wubi, alt;
        std::uint32_t flags;
        Notation notation;
        std::vector<DatTable> tables;
    } cases[] = {
        {false, false, flag::toneMarks, Notation::pinyin, {T::charReadings, T::phrases}},
        {false,
         false,
         flag::bopomofo,
         Notation::bopomofo,
         {T::charReadings, T::phrases, T::bopomofo}},
        {false, true, flag::bopomofo, Notation::altNotation, {T::altCharReadings, T::altPhrases}},
        {true, true, flag::bopomofo, Notation::wubi86, {T::wubi}},
    };
    auto core = started();
    for (const Case& c : cases) {
        core->modes = {c.alt, c.wubi};
        EXPECT_EQ(core->notation(c.flags), c.notation) << c.flags;
        EXPECT_EQ(core->tablesRead(c.flags), c.tables) << c.flags;
        core->setLastFlags(c.flags);
        EXPECT_EQ(core->job().switches.notation, c.notation) << c.flags;
    }
}

// A conversion on another thread while the tables are reloaded and phrases
// are added sees one whole snapshot or the next, never a mixture.
TEST_F(Core, ConversionsOnAnotherThreadNeverSeeHalfBuiltTables) {
    auto core = started();
    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::thread converting([&] {
        while (!done) {
            const ConversionJob job = core->job();
            const std::string out =
                ConverterCore::convertWith(job, HAO JIA ZHONG, flag::toneDigits);
            if (out != "hao3jia1zhong1" && out != "hao3jie5zhong1") ++odd;
        }
    });
    for (int k = 0; k < 20; ++k) {
        core->loadDictionaries(reporter);
        core->addPhrases(JIA, "jie5", HAO JIA);
    }
    done = true;
    converting.join();
    EXPECT_EQ(odd, 0);
}

// Hands the pieces of a long conversion on and, once the first has come,
// holds the rest back until the test has changed the core's tables.
class PausingSink final : public PieceSink {
  public:
    bool deliver(std::string& piece) override {
        std::unique_lock lock(mutex_);
        if (result.empty()) {
            firstCame_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
        }
        result += piece;
        ++pieces;
        return true;
    }
    void waitForFirstPiece() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return firstCame_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::string result;  // read after the conversion's thread has ended
    int pieces = 0;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool firstCame_ = false;
    bool released_ = false;
};

// The dialog converts a long text on a thread of its own with a job taken
// when it starts. A reload with a changed table, an added phrase and a
// switch to another notation while it runs reach the next conversion; the
// running one ends with the tables and the notation it started with, in
// every piece.
TEST_F(Core, ALongConversionEndsWithTheTablesItStartedWith) {
    ASSERT_TRUE(writeScrambledFile(ZHONG " khk,kh\r\n", dat() / "e9.dat"));
    auto core = started();
    std::string text;
    while (text.size() < (std::size_t{1} << 20))
        text += HAO JIA ZHONG "\n";

    const ConversionJob job = core->job();
    PausingSink sink;
    bool whole = false;
    std::thread converting([&] {
        ConversionSession session;
        DriverOptions options;
        options.threads = 2;
        std::string input = text;
        whole = runConversionStream(*job.dictionary, job.switches, session, input, flag::toneDigits,
                                    options, sink);
    });
    sink.waitForFirstPiece();
    writeReadings(ZHONG "zhang1\r\n" JIA "jia1\r\n" HAO "hao3\r\n");
    core->loadDictionaries(reporter);
    EXPECT_TRUE(core->addPhrases(JIA, "jie5", HAO JIA).mapChanged);
    core->modes.wubiCodes = true;
    sink.release();
    converting.join();

    ASSERT_TRUE(whole);
    EXPECT_GT(sink.pieces, 2);
    std::string expected;
    for (std::size_t k = 0; k < text.size() / 7; ++k)
        expected += "hao3jia1zhong1\n";
    EXPECT_TRUE(sink.result == expected) << "a piece was converted with other tables";

    EXPECT_EQ(convert(*core, ZHONG, 0), "khk");
    core->modes.wubiCodes = false;
    EXPECT_EQ(convert(*core, HAO JIA ZHONG, flag::toneDigits), "hao3jie5zhang1");
}

}  // namespace
}  // namespace orv
