// The small dialogs and commands of the main window's context menu: other
// settings, simulated line wrap, font size, the three colours, the
// replacement rules, the plain-text export and the about box.
//
// Each command works on the core's settings through the writers of
// settings/settings_writers.h and asks the main window, through
// SmallDialogHost, for what only the window can do (convert, re-apply colours
// or fonts, give its result text). Message boxes, the colour chooser and the
// save-file chooser go through DialogServices so that each can be replaced.
// The dialogs take their colours ("BKColor", "TextColor") from the
// application's palette, which the main window sets.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/control_ids.h"
#include "text/reporter.h"

class QDialog;
class QHBoxLayout;
class QWidget;

namespace orv {

class ConverterCore;
class MainDialog;

// What the commands need from the main window.
class SmallDialogHost {
  public:
    virtual ~SmallDialogHost() = default;
    // Parent of the dialogs.
    virtual QWidget* window() = 0;
    // Runs the conversion driver on the input box.
    virtual void convert() = 0;
    // Re-applies "BKColor" and "TextColor" to every window of the program,
    // dialogs opened later and the reading window included, and repaints.
    virtual void applyColours() = 0;
    // Recreates the fonts of the boxes (and whatever else follows "FontSize").
    virtual void applyFontSize() = 0;
    // The text the result box shows now, edits included.
    virtual QString resultText() = 0;
    // Full name of the last file dropped on the window; empty when none was.
    virtual QString droppedFilePath() = 0;
};

// A message box with an OK button over the program's windows, captioned
// with the program's name.
void tell(Reporter& messages, const QString& text);

struct DialogServices {
    Reporter* messages = nullptr;  // must be set before a command runs
    // The colour chooser opened at `initial`; nothing when it was cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> chooseColour;
    // The save-as chooser proposing `proposedName` in the current folder;
    // an empty text when it was cancelled.
    std::function<QString(QWidget* parent, const QString& proposedName)> chooseSaveFile;
};

// QColorDialog and QFileDialog (messages left to the caller).
DialogServices standardServices();

// The handlers of the commands of these dialogs (line wrap, text export, the
// three colours, font size, other settings, replacement rules, about), by
// command id, bound to `host`, `core` and `services` (which must outlive them).
std::vector<std::pair<int, std::function<void()>>> smallDialogCommands(
    SmallDialogHost& host, ConverterCore& core, const DialogServices& services);

// Registers every handler on the main dialog; messages go to its prompts.
void installSmallDialogs(MainDialog& dialog, ConverterCore& core);
// The same with other choosers (their messages member is not used).
void installSmallDialogs(MainDialog& dialog, ConverterCore& core, DialogServices services);

// The row of a dialog's buttons: "确定" (the default button, taken by
// Return) and, unless `cancelText` is empty, a cancel button; Escape cancels
// either way.
QHBoxLayout* dialogButtonRow(QDialog& dialog, const QString& cancelText);

// A mnemonic key for a control whose caption holds no Latin letter to
// underline (the captions stay as they are): Alt+`letter` clicks a button or
// check box and focuses anything else; the control's tool tip names the key.
void addAltKey(QWidget& control, char letter);

// Text between the engine's GBK and Qt. Characters that GBK cannot hold have
// no place in the settings file; fields that end up there refuse them (see
// GbkTextValidator).
QString fromGbk(std::string_view gbk);
std::string toGbk(const QString& text);
// Whether every character of `text` has a GBK code.
bool fitsGbk(const QString& text);

}  // namespace orv
