// The two word-processor commands of the result box, with stand-ins for the
// options dialog, the file chooser and the desktop.

#include "exports/word_export.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "core/converter_core.h"
#include "docx_entries.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "reading/conversion_flags.h"
#include "recording_prompts.h"
#include "temp_dir.h"

using namespace Qt::Literals::StringLiterals;
namespace fs = std::filesystem;

namespace orv {
namespace {

using test::RecordingPrompts;

constexpr std::uint32_t kStacked = flag::readingAbove | flag::spaces;
const QString kResult = u"ni3 hao3 \n你  好   \n"_s;

class WordCommands : public ::testing::Test {
  protected:
    WordCommands() : core(CoreEnvironment{dir.path(), false, nullptr, nullptr}) {
        fs::create_directories(dir.path() / "dat");
        core.readSettings();
        services.chooseOptions = [this](QWidget*, ConverterCore& c,
                                        ExportOptionsDialog::Purpose purpose) {
            purposes.push_back(purpose);
            c.settings().exportOptions.fastExport = fast;
            return optionsAnswer;
        };
        services.chooseFile = [this](QWidget*) {
            ++filesAsked;
            return fileAnswer;
        };
        services.open = [this](const QString& path) { opened.push_back(path); };
        fileAnswer = QString::fromStdString((dir.path() / "Orvalis.docx").string());
    }
    ~WordCommands() override {
        // Documents shown went to temporary files of their own.
        for (const QString& path : opened)
            if (path != fileAnswer) fs::remove(path.toStdString());
    }

    std::vector<QString> opened;
    TempDir dir;
    ConverterCore core;
    RecordingPrompts prompts;
    WordExportServices services;
    std::vector<ExportOptionsDialog::Purpose> purposes;
    bool optionsAnswer = true;
    int fast = 1;
    int filesAsked = 0;
    QString fileAnswer;
};

TEST_F(WordCommands, OnlyStackedLayoutsWithSpaces) {
    WordExports exports(services);
    const std::pair<std::uint32_t, QString> cases[] = {
        {flag::spaces, u"请选择\"上拼音下汉字\"或者\"上汉字下拼音\"!\n\t墨河生"_s},
        {flag::hanziAbove, u"请选择\"加上空格\"!\n\t墨河生"_s},
    };
    for (const auto& [flags, message] : cases) {
        for (bool wps : {false, true}) {
            prompts.messages.clear();
            const WordCommandOutcome outcome =
                wps ? exports.runWps(nullptr, kResult, flags, core, prompts)
                    : exports.runWord(nullptr, kResult, flags, core, prompts);
            EXPECT_EQ(outcome, WordCommandOutcome::refused);
            EXPECT_EQ(prompts.messages, std::vector<QString>{message});
        }
    }
    // Kana mode's romaji are three lines: refused in a stacked layout.
    core.settings().kanaMode = true;
    for (bool wps : {false, true}) {
        prompts.messages.clear();
        const std::uint32_t romaji = kStacked | flag::hanziOnly;
        EXPECT_EQ(wps ? exports.runWps(nullptr, kResult, romaji, core, prompts)
                      : exports.runWord(nullptr, kResult, romaji, core, prompts),
                  WordCommandOutcome::refused);
        EXPECT_EQ(prompts.messages,
                  std::vector<QString>{u"罗马字注音是三行, 不能导出, 请改用假名注音!\n\t墨河生"_s});
    }
    EXPECT_TRUE(purposes.empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(WordCommands, FastExportSavesAsksAndOpens) {
    WordExports exports(services);
    EXPECT_EQ(exports.runWord(nullptr, kResult, kStacked, core, prompts),
              WordCommandOutcome::opened);
    EXPECT_EQ(purposes, std::vector{ExportOptionsDialog::Purpose::word});
    EXPECT_EQ(prompts.questions, std::vector<QString>{u"产生成功,要打开此文件吗?"_s});
    EXPECT_EQ(opened, std::vector<QString>{fileAnswer});
    const auto xml = zipEntry(fileAnswer.toStdString(), "word/document.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(between(*xml, "<w:rubyBase>", "</w:rubyBase>").size(), 2u);

    prompts.answer = false;
    EXPECT_EQ(exports.runWord(nullptr, kResult, kStacked, core, prompts),
              WordCommandOutcome::written);
    EXPECT_EQ(opened.size(), 1u);

    fileAnswer.clear();
    EXPECT_EQ(exports.runWord(nullptr, kResult, kStacked, core, prompts),
              WordCommandOutcome::cancelled);
    optionsAnswer = false;
    EXPECT_EQ(exports.runWord(nullptr, kResult, kStacked, core, prompts),
              WordCommandOutcome::cancelled);
    EXPECT_EQ(filesAsked, 3);
}

// Where the desktop has no program for .docx files, the field document is
// not handed to it (nothing would appear): the user is told where it is.
TEST_F(WordCommands, AFieldDocumentNoProgramOpensIsOfferedInstead) {
    fast = 0;
    prompts.answer = false;  // no copy elsewhere
    struct Case {
        const char* name;
        bool canOpen;
        WordCommandOutcome outcome;
    } cases[] = {{"a program opens it", true, WordCommandOutcome::opened},
                 {"no program opens it", false, WordCommandOutcome::written}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> asked;
        services.canOpen = [&](const QString& path) {
            asked.push_back(path);
            return c.canOpen;
        };
        opened.clear();
        prompts.questions.clear();
        WordExports exports(services);
        EXPECT_EQ(exports.runWps(nullptr, kResult, kStacked, core, prompts), c.outcome);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(opened.size(), c.canOpen ? 1u : 0u);
        EXPECT_EQ(prompts.questions.size(), c.canOpen ? 0u : 1u);
        if (!c.canOpen) {
            EXPECT_TRUE(prompts.questions.front().contains(asked.front()));
            EXPECT_TRUE(fs::exists(asked.front().toStdString()));
            fs::remove(asked.front().toStdString());
        }
    }
}

// Without "快速导出" no file is asked for: the document is opened at once
// from a temporary file of its own, a new one each time.
TEST_F(WordCommands, FieldExportOpensANewDocumentAtOnce) {
    fast = 0;
    WordExports exports(services);
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(exports.runWord(nullptr, kResult, kStacked, core, prompts),
                  WordCommandOutcome::opened);
    EXPECT_EQ(filesAsked, 0);
    EXPECT_TRUE(prompts.questions.empty());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    for (const QString& path : opened) {
        EXPECT_TRUE(path.endsWith(u".docx"_s)) << path.toStdString();
        const auto xml = zipEntry(path.toStdString(), "word/document.xml");
        ASSERT_TRUE(xml);
        EXPECT_EQ(between(*xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>").size(),
                  2u);
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "dat"));
}

// WPS: a new document each time, opened at once, its fields in the hanzi
// font.
TEST_F(WordCommands, WpsOpensANewFieldDocumentEachTime) {
    WordExports exports(services);
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(exports.runWps(nullptr, kResult, kStacked, core, prompts),
                  WordCommandOutcome::opened);
    EXPECT_EQ(purposes, std::vector(2, ExportOptionsDialog::Purpose::wps));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    const auto xml = zipEntry(opened[1].toStdString(), "word/document.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(between(*xml, "<w:instrText xml:space=\"preserve\">", "</w:instrText>").size(), 2u);
    EXPECT_TRUE(prompts.messages.empty());
}

// A document that cannot be written is reported, and nothing is opened.
TEST_F(WordCommands, AFileThatCannotBeWritten) {
    fileAnswer = QString::fromStdString((dir.path() / "missing" / "x.docx").string());
    WordExports exports(services);
    EXPECT_EQ(exports.runWord(nullptr, kResult, kStacked, core, prompts),
              WordCommandOutcome::failed);
    EXPECT_EQ(prompts.messages, std::vector<QString>{u"产生失败!\n\t墨河生"_s});
    EXPECT_TRUE(opened.empty());
}

// The program's dialog has both commands; what they keep goes with it.
TEST(WordCommandsInTheDialog, BothCommandsInstalled) {
    TempDir dir;
    fs::create_directories(dir.path() / "dat");
    ConverterCore core(CoreEnvironment{dir.path(), false, nullptr, nullptr});
    auto dialog = std::make_unique<MainDialog>(core);
    installWordExports(*dialog, core);
    EXPECT_TRUE(dialog->hasCommandHandler(command::exportWord));
    EXPECT_TRUE(dialog->hasCommandHandler(command::exportWps));
}

}  // namespace
}  // namespace orv
