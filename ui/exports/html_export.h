// "结果导出为html网页(N)..." (command 32788): the result box as an HTML page
// with the readings as ruby text over the characters. Only a result of a
// stacked layout with spaces can be read back line pair by line pair; then
// the export options, the file name, the page, and the offer to open it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace orv {

class ConverterCore;
class MainDialog;
class Prompts;

struct HtmlExportServices {
    // The export options dialog for the HTML export; true on "确定" (the
    // choices are then stored in the core's settings and written).
    std::function<bool(QWidget* parent, ConverterCore& core)> chooseOptions;
    // The save-as chooser proposing "Orvalis.html" (extension "html" added
    // when none is typed, asking before an existing file is replaced); an
    // empty text when cancelled.
    std::function<QString(QWidget* parent)> chooseFile;
    // Opens the written page with the desktop's program for it.
    std::function<void(const QString& path)> open;
};

// The export options dialog, QFileDialog and QDesktopServices.
HtmlExportServices standardHtmlExportServices();

enum class HtmlExportOutcome {
    refused,    // not a stacked layout with spaces; the user was told why
    cancelled,  // options or file name not given
    failed,     // the file could not be written; the user was told
    written,    // written, not opened
    opened,     // written and handed to the desktop to open
};

// The command on `resultText` (the result box's text, hand edits included),
// converted with `flags` (the last conversion's). Messages and the question
// go through `prompts`.
HtmlExportOutcome runHtmlExport(QWidget* parent, const QString& resultText, std::uint32_t flags,
                                ConverterCore& core, Prompts& prompts,
                                const HtmlExportServices& services);

// Registers the command's handler on the dialog (which must outlive `core`
// being used by it); the program calls it once at start.
void installHtmlExport(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
