// "结果导出为MsWord格式(&M)..." (command 32778) and "结果导出为Wps2005格式(&W)..."
// (command 32780): the result box as a word-processor document in which
// every run of characters carries its reading. Only a result of a stacked
// layout with spaces can be read back; then the export options, and:
// - Word, "快速导出" on: the ruby document saved under the file name asked
//   for, then the offer to open it;
// - Word, "快速导出" off, and WPS: the document with a phonetic-guide field
//   per run, written to a new temporary file of its own and opened at once
//   with the desktop's program for it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "dialogs/export_options_dialog.h"
#include "export/word_export.h"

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
    // Whether the desktop has a program for `path`'s kind of file; where it
    // has none, a document that would be opened at once is offered to the
    // user instead (where it is, and a copy elsewhere).
    std::function<bool(const QString& path)> canOpen;
};

// The export options dialog, QFileDialog, QDesktopServices and the desktop's
// file-type associations.
WordExportServices standardWordExportServices();

enum class WordCommandOutcome {
    refused,    // not a stacked layout with spaces; the user was told why
    cancelled,  // options or file name not given
    failed,     // nothing could be written; the user was told
    written,    // saved, not opened
    opened,     // saved and handed to the desktop
};

class WordExports {
  public:
    explicit WordExports(WordExportServices services) : services_(std::move(services)) {}

    WordCommandOutcome runWord(QWidget* parent, const QString& resultText, std::uint32_t flags,
                               ConverterCore& core, Prompts& prompts);
    WordCommandOutcome runWps(QWidget* parent, const QString& resultText, std::uint32_t flags,
                              ConverterCore& core, Prompts& prompts);

  private:
    WordExportServices services_;
};

// Registers both commands on the dialog. The program calls it once at start.
void installWordExports(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
