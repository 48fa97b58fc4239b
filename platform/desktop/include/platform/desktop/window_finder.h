// Other programs' windows: the one under the mouse pointer, its class, and
// bringing it to the front.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

using ForeignWindowId = std::uint64_t;

struct ForeignWindow {
    ForeignWindowId id = 0;
    // The window's class names, e.g. the two strings of X11's WM_CLASS
    // ("gedit", "Gedit"); empty when they cannot be read.
    std::vector<std::string> classNames;
    // The window belongs to this process.
    bool ownProcess = false;
};

class WindowFinder {
  public:
    virtual ~WindowFinder() = default;

    // The top-level window of a program under the mouse pointer; nothing
    // over the bare desktop.
    virtual std::optional<ForeignWindow> windowUnderPointer() = 0;
    // Gives the window the keyboard focus and raises it; false when it is
    // gone.
    virtual bool activate(ForeignWindowId window) = 0;
    // Whether the keyboard focus is in the window (or a window inside it);
    // false while a dialog of its program or another window has it.
    virtual bool hasFocus(ForeignWindowId window) = 0;
};

class NoWindowFinder final : public WindowFinder {
  public:
    std::optional<ForeignWindow> windowUnderPointer() override { return std::nullopt; }
    bool activate(ForeignWindowId) override { return false; }
    bool hasFocus(ForeignWindowId) override { return false; }
};

}  // namespace orv
