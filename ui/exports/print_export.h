// "打印(&R)...\tCtrl+P" and "打印预览(&U)...": the result box typeset on
// pages, each reading centred over its characters, through the desktop's
// print dialog (whose "Print to file" gives a PDF) or Qt's print preview.
// Only a result of a stacked layout with spaces can be read back; then the
// export options, then the dialog.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QPrinter;
class QWidget;

namespace orv {

class ConverterCore;
class MainDialog;
class Prompts;
struct PrintOptions;

struct PrintServices {
    // The export options dialog (fonts, sizes, colours); true on "确定".
    std::function<bool(QWidget* parent, ConverterCore& core)> chooseOptions;
    // The print dialog on `printer`; true when the user chose to print.
    std::function<bool(QWidget* parent, QPrinter& printer)> choosePrinter;
    // The preview on `printer`, painting every page it shows with `paint`.
    std::function<void(QWidget* parent, QPrinter& printer,
                       const std::function<void(QPrinter&)>& paint)>
        preview;
};

// QPrintDialog and QPrintPreviewDialog.
PrintServices standardPrintServices();

enum class PrintOutcome {
    refused,    // not a stacked layout with spaces; the user was told why
    cancelled,  // options or printer not given
    failed,     // nothing could be painted on the printer; the user was told
    printed,    // printed (or, from the preview, shown)
};

// Prints `resultText` (the result box's text, hand edits included),
// converted with `flags`, on `printer` as the services let the user set it
// up; with `preview` through the preview instead of the print dialog.
PrintOutcome runPrint(QWidget* parent, const QString& resultText, std::uint32_t flags,
                      ConverterCore& core, Prompts& prompts, const PrintServices& services,
                      QPrinter& printer, bool preview);

// Registers both commands and Ctrl+P on the dialog; the printer's set-up
// lasts as long as the dialog.
void installPrint(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
