// The application: its start-up sequence, the core and the main dialog.
//
// The start folder is the current directory: the settings file and every
// data file are found under it. These arguments exist besides Qt's own:
//   --user-folder       work in the user's folder ($XDG_DATA_HOME/orvalis),
//                       seeding its dat/ from the installed dictionaries
//                       first (the desktop entry passes it);
//   --first-result FILE write the result box's text (UTF-8) to FILE once
//                       the start-up conversion has finished (for tests
//                       that drive the real program);
//   --replace-selection do what the replacement hotkey does, and
//   --show-reading      what the Ctrl key does for the reading window, in
//                       the running program (started first if none runs).
// A start while the program runs brings it to the front and ends.
#pragma once

#include <QApplication>
#include <QString>
#include <filesystem>
#include <memory>

namespace orv {

class ConverterCore;
class InputMethodLayer;
class MainDialog;

class ConverterApp {
  public:
    ConverterApp(int& argc, char** argv);
    ~ConverterApp();

    // The names the desktop knows the program by; titles stay the windows'
    // own.
    static void nameApplication();

    // The look every window of the program shares (style, the font of the
    // dialogs); call before any window is made.
    static void prepareApplication();

    // Runs the program: start folder, settings, the dialog until it closes.
    // The exit status.
    int run();

    ConverterCore& core() { return *core_; }
    MainDialog& dialog() { return *dialog_; }

  private:
    bool chooseStartFolder(QString& error);

    QApplication application_;
    QString firstResultFile_;
    // 0 none, else what a command-line request asks (replace, show reading).
    int request_ = 0;
    bool userFolder_ = false;
    // Both outlive the dialog: its kana mode reads through the input method
    // and hands the core its annotator until the end.
    std::unique_ptr<InputMethodLayer> ime_;
    std::unique_ptr<ConverterCore> core_;
    std::unique_ptr<MainDialog> dialog_;
};

}  // namespace orv
