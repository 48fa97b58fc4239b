// The three exports of the result box from a real conversion to the file:
// the text file, the ruby page and the .docx hold the characters outside GBK
// where the user typed them; and a file the user chose to overwrite stays
// whole when writing the new one fails half-way.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "core/converter_core.h"
#include "docx/docx_writer.h"
#include "docx_entries.h"
#include "exports/html_export.h"
#include "exports/text_export.h"
#include "exports/word_export.h"
#include "failing_writes.h"
#include "main/main_dialog.h"
#include "outside_gbk_text.h"
#include "reading/conversion_flags.h"
#include "recording_prompts.h"
#include "ruby/ruby_page.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {
namespace {

namespace fs = std::filesystem;

using test::RecordingPrompts;

// The text without its blanks: the exports lay the columns of a spaced
// result out again, with blanks of their own.
std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Drops every text between `open` and `close` (both included).
std::string withoutSpans(std::string text, std::string_view open, std::string_view close) {
    for (std::size_t at; (at = text.find(open)) != std::string::npos;) {
        const std::size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        text.erase(at, end + close.size() - at);
    }
    return text;
}

// The page's text as a reader sees it without the readings over it: the
// ruby bases and the text between the items, in order.
std::string pageBaseText(const std::string& page) {
    std::string body = page.substr(page.find("<p class=\"orvalis\">"));
    body = withoutSpans(body, "<rt>", "</rt>");
    body = withoutSpans(body, "<rp>", "</rp>");
    body = withoutSpans(body, "<", ">");
    body = withoutSpans(body, "\r", "\n");
    return body;
}

// The document's text without the readings: the text of every run that is
// no ruby text, in order.
std::string documentBaseText(const std::string& xml) {
    const std::string body = withoutSpans(xml, "<w:rt>", "</w:rt>");
    std::string text;
    for (const std::string& run : between(body, "<w:t", "</w:t>"))
        text += run.substr(run.find('>') + 1);
    return text;
}

// A dialog over the shipped dictionaries that has converted the test text
// into readings over hanzi, with spaces: the layout every export reads.
class ExportPaths : public ::testing::Test {
  protected:
    ExportPaths() : core(CoreEnvironment{dir.path(), false, nullptr, nullptr}), dialog(core) {
        fs::create_directories(dir.path() / "dat");
        for (const fs::directory_entry& entry : fs::directory_iterator(ORVALIS_SHIPPED_DAT))
            fs::create_symlink(entry.path(), dir.path() / "dat" / entry.path().filename());
        dialog.setPrompts(&prompts);
        core.readSettings();
        dialog.initialise();
        dialog.setInputText(QString::fromStdString(test::kOutsideGbkText));
        dialog.setControlsFromFlags(kFlags);
        dialog.convertText();
        dialog.waitForConversion();
    }

    // The page command, saving to `path` and opening nothing.
    HtmlExportOutcome exportPage(const QString& path) {
        HtmlExportServices html;
        html.chooseOptions = [](QWidget*, ConverterCore&) { return true; };
        html.chooseFile = [&](QWidget*) { return path; };
        html.open = [](const QString&) {};
        return runHtmlExport(&dialog, dialog.resultText(), core.lastFlags(), core, prompts, html);
    }

    // The Word command as a fast export ("快速导出") to `path`.
    WordCommandOutcome exportDocument(const QString& path) {
        WordExportServices word;
        word.chooseOptions = [](QWidget*, ConverterCore& c, ExportOptionsDialog::Purpose) {
            c.settings().exportOptions.fastExport = 1;
            return true;
        };
        word.chooseFile = [&](QWidget*) { return path; };
        word.open = [](const QString&) {};
        WordExports exports(word);
        return exports.runWord(&dialog, dialog.resultText(), core.lastFlags(), core, prompts);
    }

    static constexpr std::uint32_t kFlags = flag::readingAbove | flag::spaces | flag::toneDigits;
    TempDir dir;
    ConverterCore core;
    MainDialog dialog;
    RecordingPrompts prompts{false};  // every question answered No
};

TEST_F(ExportPaths, CharactersOutsideGbkReachEveryExportInPlace) {
    const QString result = dialog.resultText();
    ASSERT_TRUE(test::keepsOutsideGbk(result.toStdString())) << result.toStdString();

    // The text file: the result box as it is.
    const fs::path text = dir.path() / "Orvalis.txt";
    ASSERT_TRUE(writeTextExport(QString::fromStdString(text.string()), result));
    const std::string textFile = readFileBytes(text).value_or("");
    EXPECT_TRUE(test::keepsOutsideGbk(textFile)) << textFile;
    EXPECT_EQ(QString::fromUtf8(textFile).replace(u"\r\n"_s, u"\n"_s), result);

    // The page: under the readings, the text typed.
    const QString page = QString::fromStdString((dir.path() / "Orvalis.html").string());
    ASSERT_EQ(exportPage(page), HtmlExportOutcome::written);
    const std::string pageFile = readFileBytes(page.toStdString()).value_or("");
    EXPECT_EQ(pageBaseText(pageFile), test::kOutsideGbkText) << pageFile;

    // The document, saved at once ("快速导出"), read back with libzip.
    const QString docx = QString::fromStdString((dir.path() / "Orvalis.docx").string());
    ASSERT_EQ(exportDocument(docx), WordCommandOutcome::written);
    const auto xml = zipEntry(docx.toStdString(), "word/document.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(withoutBlanks(documentBaseText(*xml)), withoutBlanks(test::kOutsideGbkText)) << *xml;
    EXPECT_TRUE(prompts.messages.empty());
}

// Each export goes through the one file-replacing helper: a full disk, a
// kill or a crash half-way, a folder that may not be written or is a file,
// and the file the user chose to overwrite is still whole.
TEST_F(ExportPaths, AnOverwrittenExportSurvivesEveryFailureHalfWay) {
    const QString result = dialog.resultText();
    const std::string page = rubyPageFileFromUtf8(result.toStdString(), *stackedLayout(kFlags),
                                                  core.settings().exportOptions);
    const std::string old = "the user's own file, which must not be lost\n";
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> write;
        std::function<void(const fs::path&)> checkNew;
    } writers[] = {
        {"text",
         [&](const fs::path& p) { return writeTextExport(QString::fromStdString(p), result); },
         [&](const fs::path& p) {
             EXPECT_EQ(readFileBytes(p), textExportBytes(result).toStdString());
         }},
        {"page", [&](const fs::path& p) { return bool(writeRubyPageFile(p, page)); },
         [&](const fs::path& p) { EXPECT_EQ(readFileBytes(p), page); }},
        {"docx",
         [&](const fs::path& p) {
             Document document;
             document.paragraphs[0].inlines.push_back(TextRun{test::kOutsideGbkText, {}});
             return bool(writeDocx(document, p));
         },
         [&](const fs::path& p) {
             const auto xml = zipEntry(p, "word/document.xml");
             ASSERT_TRUE(xml);
             EXPECT_EQ(documentBaseText(*xml), test::kOutsideGbkText);
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        test::expectOldFileSurvivesEveryFailure("Orvalis.out", old, w.write, w.checkNew);
    }

    // The commands tell the user; none claims a file it could not write.
    const QString blocked = QString::fromStdString((dir.path() / "a-file" / "x").string());
    ASSERT_TRUE(writeFileBytes(dir.path() / "a-file", old));
    EXPECT_EQ(exportPage(blocked), HtmlExportOutcome::failed);
    EXPECT_EQ(exportDocument(blocked), WordCommandOutcome::failed);
    EXPECT_EQ(prompts.messages,
              (std::vector<QString>{u"产生失败!\n\t墨河生"_s, u"产生失败!\n\t墨河生"_s}));
    EXPECT_EQ(readFileBytes(dir.path() / "a-file"), old);
}

}  // namespace
}  // namespace orv
