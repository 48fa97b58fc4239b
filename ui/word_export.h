// "结果导出为MsWord格式(&M)..." (command 32778) and "结果导出为Wps2005格式(&W)..."
// (command 32780): the result box as a word-processor document in which
// every run of characters carries its reading. Only a result of a stacked
// layout with spaces can be read back; then the export options, and:
// - Word, "快速导出" on: the file name, the document saved there, the offer
//   to open it;
// - Word, "快速导出" off, and WPS: the document with a phonetic-guide field
//   per run, written to a new temporary file of its own and opened at once
//   with the desktop's program for it (it is the unsaved document the
//   word processor would have left open).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "export/word_export.h"
#include "export_options_dialog.h"
#include "exports/unopened_document.h"

class QWidget;

namespace orv {

class ConverterCore;
class MainDialog;
class Prompts;

struct WordExportServices {
    // The export options dialog for `purpose`; true on "确定".
    std::function<bool(QWidget* parent, ConverterCore& core, ExportOptionsDialog::Purpose)>
        chooseOptions;
    // The save-as chooser proposing "Orvalis.docx"; empty when cancelled.
    std::function<QString(QWidget* parent)> chooseFile;
    // Opens a document with the desktop's program for it.
    std::function<void(const QString& path)> open;
};

// The export options dialog, QFileDialog and QDesktopServices.
WordExportServices standardWordExportServices();

enum class WordCommandOutcome {
    refused,          // not a stacked layout with spaces; the user was told why
    cancelled,        // options or file name not given
    noWordProcessor,  // the word processor could not be started; the user was told
    failed,           // nothing could be written; the user was told
    written,          // saved, not opened
    opened,           // saved and handed to the desktop, or shown at once
};

// Shows the documents a word processor leaves open: each is written to a
// new temporary file and handed to the desktop to open. Given `unopened`,
// a file that `canOpen` says no program opens goes there instead (to tell
// the user where it is).
class DesktopDocumentViewer final : public DocumentViewer {
  public:
    explicit DesktopDocumentViewer(std::function<void(const QString&)> open,
                                   std::function<void(const QString&)> unopened = {},
                                   std::function<bool(const QString&)> canOpen = desktopCanOpen)
        : open_(std::move(open)), unopened_(std::move(unopened)), canOpen_(std::move(canOpen)) {}
    bool show(const Document& document) override;

  private:
    std::function<void(const QString&)> open_;
    std::function<void(const QString&)> unopened_;
    std::function<bool(const QString&)> canOpen_;
};

// The two commands over `servers`, whose clipboard is `clipboard`. The WPS
// application started by the last WPS export is held here and quit when
// the next one starts or when this goes.
class WordExports {
  public:
    WordExports(AutomationServers& servers, HtmlClipboard& clipboard, WordExportServices services)
        : servers_(servers), clipboard_(clipboard), services_(std::move(services)), wps_(servers) {}

    WordCommandOutcome runWord(QWidget* parent, const QString& resultText, std::uint32_t flags,
                               ConverterCore& core, Prompts& prompts);
    WordCommandOutcome runWps(QWidget* parent, const QString& resultText, std::uint32_t flags,
                              ConverterCore& core, Prompts& prompts);
    WpsExporter& wps() { return wps_; }

  private:
    AutomationServers& servers_;
    HtmlClipboard& clipboard_;
    WordExportServices services_;
    WpsExporter wps_;
};

// Registers both commands on the dialog, over the in-memory word processor;
// what they keep lives as long as the dialog. The program calls it once at
// start.
void installWordExports(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
