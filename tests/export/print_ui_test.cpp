// The print commands on Qt's offscreen platform, with stand-ins for the
// options dialog, the print dialog and the preview; the printer writes a
// PDF file, as the print dialog's "Print to file" makes it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeySequence>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QShortcut>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "core/converter_core.h"
#include "exports/print_export.h"
#include "main/control_ids.h"
#include "main/main_dialog.h"
#include "reading/conversion_flags.h"
#include "recording_prompts.h"
#include "temp_dir.h"
#include "text/file_bytes.h"

using namespace Qt::Literals::StringLiterals;

namespace orv {
namespace {

namespace fs = std::filesystem;

using test::RecordingPrompts;

constexpr std::uint32_t kStacked = flag::readingAbove | flag::spaces;

class PrintCommand : public ::testing::Test {
  protected:
    PrintCommand() : core(CoreEnvironment{dir.path(), false, nullptr, nullptr}) {
        fs::create_directories(dir.path() / "dat");
        core.readSettings();
        services.chooseOptions = [this](QWidget*, ConverterCore&) {
            ++optionsAsked;
            return optionsAnswer;
        };
        services.choosePrinter = [this](QWidget*, QPrinter&) {
            ++printersAsked;
            return printerAnswer;
        };
        // The preview paints its pages when it opens and again when the
        // user changes the paper.
        services.preview = [this](QWidget*, QPrinter& p,
                                  const std::function<void(QPrinter&)>& paint) {
            ++previews;
            paint(p);
            paint(p);
        };
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
    }

    PrintOutcome run(const QString& result, std::uint32_t flags, bool preview = false) {
        return runPrint(nullptr, result, flags, core, prompts, services, printer, preview);
    }

    TempDir dir;
    fs::path pdf = dir.path() / "printed.pdf";
    ConverterCore core;
    RecordingPrompts prompts{false};  // every question answered No
    PrintServices services;
    QPrinter printer{QPrinter::HighResolution};
    int optionsAsked = 0, printersAsked = 0, previews = 0;
    bool optionsAnswer = true, printerAnswer = true;
};

TEST_F(PrintCommand, OnlyStackedLayoutsWithSpaces) {
    const std::pair<std::uint32_t, QString> cases[] = {
        {flag::spaces, u"请选择\"上拼音下汉字\"或者\"上汉字下拼音\"!\n\t墨河生"_s},
        {flag::hanziAbove, u"请选择\"加上空格\"!\n\t墨河生"_s},
    };
    for (const auto& [flags, message] : cases) {
        prompts.messages.clear();
        EXPECT_EQ(run(u"ni3\n你\n"_s, flags), PrintOutcome::refused);
        EXPECT_EQ(prompts.messages, std::vector<QString>{message});
    }
    EXPECT_EQ(optionsAsked + printersAsked + previews, 0);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(PrintCommand, CancelledOptionsOrPrinterPrintNothing) {
    optionsAnswer = false;
    EXPECT_EQ(run(u"ni3\n你\n"_s, kStacked), PrintOutcome::cancelled);
    EXPECT_EQ(printersAsked, 0);
    optionsAnswer = true;
    printerAnswer = false;
    EXPECT_EQ(run(u"ni3\n你\n"_s, kStacked), PrintOutcome::cancelled);
    EXPECT_EQ(printersAsked, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(fs::exists(pdf));
}

// The pages go to the printer set up in the dialog, or in the preview
// (painted anew each time it asks).
TEST_F(PrintCommand, PrintsThroughTheDialogOrThePreview) {
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview);
        fs::remove(pdf);
        EXPECT_EQ(run(u"ni3 hao3\n你  好  \n"_s, kStacked, preview), PrintOutcome::printed);
        const std::string bytes = readFileBytes(pdf).value_or("");
        EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.size();
    }
    EXPECT_EQ(printersAsked, 1);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PrintCommand, APrinterThatCannotBePaintedOnIsReported) {
    printer.setOutputFileName(QString::fromStdString((dir.path() / "no" / "x.pdf").string()));
    EXPECT_EQ(run(u"ni3\n你\n"_s, kStacked), PrintOutcome::failed);
    EXPECT_EQ(prompts.messages, std::vector<QString>{u"打印失败!"_s});
}

// Qt's own preview, as the command opens it: it shows the typeset pages
// (the picture of it is left in the build folder) and closes.
TEST_F(PrintCommand, TheDesktopsPreviewShowsThePages) {
    const PrintServices standard = standardPrintServices();
    services.preview = standard.preview;
    int pages = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QPrintPreviewWidget*>();
        if (view) {
            view->updatePreview();
            pages = view->pageCount();
        }
        dialog->resize(700, 800);
        dialog->grab().save(QString::fromUtf8(ORVALIS_PRINT_ARTEFACT_DIR "/print-preview.png"));
        dialog->reject();
    });
    QString many;
    for (int i = 0; i < 40; ++i)
        many += u"ni3 hao3\n你  好  \n"_s;
    EXPECT_EQ(run(many, kStacked, true), PrintOutcome::printed);
    EXPECT_GT(pages, 1);
}

// Both commands are in the context menu once installed, and Ctrl+P runs
// the print command.
TEST(PrintFromDialog, CommandsAndTheirKey) {
    TempDir dir;
    fs::create_directories(dir.path() / "dat");
    ConverterCore core(CoreEnvironment{dir.path(), false, nullptr, nullptr});
    core.readSettings();
    MainDialog dialog(core);
    installPrint(dialog, core);
    EXPECT_TRUE(dialog.hasCommandHandler(command::print));
    EXPECT_TRUE(dialog.hasCommandHandler(command::printPreview));
    int printed = 0;
    dialog.setCommandHandler(command::print, [&] { ++printed; });
    QShortcut* key = nullptr;
    for (QShortcut* s : dialog.findChildren<QShortcut*>())
        if (s->key() == QKeySequence(QKeySequence::Print)) key = s;
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(u"Ctrl+P"_s));
    emit key->activated();
    EXPECT_EQ(printed, 1);
}

}  // namespace
}  // namespace orv
