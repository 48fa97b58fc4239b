// A key combination that reaches this program whichever window has the
// keyboard focus.
#pragma once

#include <functional>

#include "platform/desktop/hotkey.h"

namespace orv {

class GlobalHotkey {
  public:
    virtual ~GlobalHotkey() = default;

    // The combination taken while on (takes effect at once when on); false
    // when it is on and the new combination cannot be had.
    virtual bool setKey(const Hotkey& hotkey) = 0;
    // Takes or gives back the combination; false when it cannot be had
    // (another program holds it, or the key does not exist here).
    virtual bool setEnabled(bool on) = 0;
    // Called on the thread that made this object, once per press.
    virtual void onPressed(std::function<void()> pressed) = 0;
};

class NoGlobalHotkey final : public GlobalHotkey {
  public:
    bool setKey(const Hotkey&) override { return true; }
    bool setEnabled(bool) override { return false; }
    void onPressed(std::function<void()>) override {}
};

}  // namespace orv
