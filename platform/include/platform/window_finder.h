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
};

class NoWindowFinder final : public WindowFinder {
  public:
    std::optional<ForeignWindow> windowUnderPointer() override { return std::nullopt; }
    bool activate(ForeignWindowId) override { return false; }
};

// Windows a test places under the pointer; records what was activated.
class RecordingWindowFinder final : public WindowFinder {
  public:
    std::optional<ForeignWindow> windowUnderPointer() override;
    bool activate(ForeignWindowId window) override;

    // The window under the pointer from now on (nothing: the desktop).
    void setUnderPointer(std::optional<ForeignWindow> window) { under_ = std::move(window); }
    // Closes a window: activating it fails.
    void close(ForeignWindowId window) { closed_.push_back(window); }
    const std::vector<ForeignWindowId>& activated() const { return activated_; }
    int lookups() const { return lookups_; }

  private:
    std::optional<ForeignWindow> under_;
    std::vector<ForeignWindowId> closed_;
    std::vector<ForeignWindowId> activated_;
    int lookups_ = 0;
};

}  // namespace orv
