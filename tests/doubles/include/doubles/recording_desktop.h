// Recording stand-ins for the desktop services, for tests: each keeps what
// the program told it and lets a test play the user or another program.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/global_hotkey.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/selection_reader.h"
#include "platform/desktop/window_finder.h"

namespace orv {

// An in-memory clipboard for tests: what the program put on it, what other
// programs put on it (putForeignText), and the order of it all.
class RecordingClipboard final : public Clipboard {
  public:
    std::optional<std::string> text() override;
    bool setText(std::string_view utf8) override;
    void clear() override;
    bool holdsOwnText() override { return ownText_; }
    void watch(std::function<void()> changed) override { changed_ = std::move(changed); }
    bool offerSelection(std::string_view utf8) override;
    int ownTextRequests() override { return requests_; }
    void keepContent() override;
    void restoreContent() override;

    // Another program asks for the text the program put up (a paste).
    void takeOwnText() { ++requests_; }
    // What offerSelection() offered last.
    const std::optional<std::string>& selection() const { return selection_; }

    // Another program puts `utf8` on the clipboard (nothing: non-text data).
    void putForeignText(std::optional<std::string> utf8);
    // setText() fails from now on (another program keeps the clipboard).
    void refuseWrites(bool refuse) { refuseWrites_ = refuse; }

    bool watching() const { return static_cast<bool>(changed_); }
    const std::optional<std::string>& content() const { return content_; }
    // "set <text>", "clear", "foreign <text>", "read", "keep", "restore
    // <text>", "offer selection <text>".
    const std::vector<std::string>& log() const { return log_; }
    void clearLog() { log_.clear(); }

  private:
    void notify();

    std::optional<std::string> content_;
    std::optional<std::string> kept_;
    std::optional<std::string> selection_;
    int requests_ = 0;
    bool ownText_ = false;
    bool refuseWrites_ = false;
    std::function<void()> changed_;
    std::vector<std::string> log_;
};

// Keeps what it was told; press() plays the user.
class RecordingGlobalHotkey final : public GlobalHotkey {
  public:
    bool setKey(const Hotkey& hotkey) override {
        hotkey_ = hotkey;
        if (on_ && taken(hotkey_.key)) on_ = false;
        return on_ || !taken(hotkey_.key);
    }
    bool setEnabled(bool on) override {
        on_ = on && !taken(hotkey_.key);
        return on_ == on;
    }
    // Another program holds `key` (with any modifiers).
    void takeElsewhere(std::uint32_t key) { takenKeys_.push_back(key); }
    void onPressed(std::function<void()> pressed) override { pressed_ = std::move(pressed); }

    // False when the hotkey is off.
    bool press() {
        if (!on_ || !pressed_) return false;
        pressed_();
        return true;
    }
    bool enabled() const { return on_; }
    const Hotkey& hotkey() const { return hotkey_; }

  private:
    bool taken(std::uint32_t key) const {
        return std::find(takenKeys_.begin(), takenKeys_.end(), key) != takenKeys_.end();
    }

    std::function<void()> pressed_;
    std::vector<std::uint32_t> takenKeys_;
    bool on_ = false;
    Hotkey hotkey_;
};

// Records every press and release ("Ctrl down", "V up", ...) and answers
// isHeld() from the keys a test says are held.
class RecordingKeySimulator final : public KeySimulator {
  public:
    void press(SimulatedKey key) override;
    void release(SimulatedKey key) override;
    bool isHeld(SimulatedKey key) override;
    void flush() override { ++flushes_; }

    void setHeld(SimulatedKey key, bool held);
    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    int flushes() const { return flushes_; }

  private:
    std::vector<std::string> events_;
    std::vector<SimulatedKey> held_;
    int flushes_ = 0;
};

class RecordingSelectionReader final : public SelectionReader {
  public:
    std::optional<std::string> selectedText() override {
        ++reads;
        return selection;
    }
    std::optional<std::string> selection;
    int reads = 0;
};

// Windows a test places under the pointer; records what was activated.
class RecordingWindowFinder final : public WindowFinder {
  public:
    std::optional<ForeignWindow> windowUnderPointer() override;
    bool activate(ForeignWindowId window) override;
    // The window activated last has the focus, unless a test gave it away.
    bool hasFocus(ForeignWindowId window) override {
        return !activated_.empty() && activated_.back() == window && !focusAway_;
    }
    void setFocusAway(bool away) { focusAway_ = away; }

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
    bool focusAway_ = false;
};

}  // namespace orv
