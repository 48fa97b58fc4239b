// How the engine tells the user about a problem or shows progress. The dialog
// shows message boxes and a progress bar; the command line prints to stderr.
#pragma once

#include <string_view>

namespace orv {

class Reporter {
  public:
    virtual ~Reporter() = default;
    // A message box with `text` (UTF-8) and `caption` (UTF-8) and an OK button.
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;
};

class Progress {
  public:
    virtual ~Progress() = default;
    // Shows the bar with the range 0 to `maximum`.
    virtual void show(int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual void hide() = 0;
};

// A reporter that drops every message (used where nobody is listening).
class SilentReporter final : public Reporter {
  public:
    void showMessage(std::string_view, std::string_view) override {}
};

}  // namespace orv
