// A key combination that reaches this program whichever window has the
// keyboard focus. Keys are named by Windows virtual-key codes (the settings
// file's "AcceKey"), modifiers by the index of "CtrlKey".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orv {

// "CtrlKey": 0 Ctrl, 1 Ctrl+Shift, 2 Ctrl+Alt, 3 Alt+Shift.
enum class HotkeyModifiers : int { ctrl = 0, ctrlShift = 1, ctrlAlt = 2, altShift = 3 };

class GlobalHotkey {
  public:
    virtual ~GlobalHotkey() = default;

    // The combination taken while on (takes effect at once when on); false
    // when it is on and the new combination cannot be had.
    virtual bool setKey(int virtualKey, int modifierIndex) = 0;
    // Takes or gives back the combination; false when it cannot be had
    // (another program holds it, or the key does not exist here).
    virtual bool setEnabled(bool on) = 0;
    // Called on the thread that made this object, once per press.
    virtual void onPressed(std::function<void()> pressed) = 0;
};

class NoGlobalHotkey final : public GlobalHotkey {
  public:
    bool setKey(int, int) override { return true; }
    bool setEnabled(bool) override { return false; }
    void onPressed(std::function<void()>) override {}
};

// The X11 key symbol of a Windows virtual-key code; 0 for a code that has
// none. Letters give the lower-case symbol: 0x41 → XK_a (0x61); 0x60 → XK_KP_0.
std::uint32_t keysymForVirtualKey(int virtualKey);

}  // namespace orv
