// Word capture and the replacement hotkey as the program sees them: a
// floating window that shows the reading of the word under the mouse, and a
// system-wide hotkey. The program answers through a CaptureReceiver
// (capture_library.h). An X11 implementation, a do-nothing one and the
// adapter over the capture library's own functions fill it.
#pragma once

#include <cstdint>

namespace orv {

struct CaptureLook {
    std::uint32_t backColour = 0;  // 0x00BBGGRR
    std::uint32_t textColour = 0;
    int fontPixels = 20;
};

class CaptureService {
  public:
    virtual ~CaptureService() = default;

    // Shows the reading window and starts capturing words; each word
    // captured reaches the receiver's onCaptureWord.
    virtual void startCapture(const CaptureLook& look) = 0;
    // Stops capturing and hides the window; nothing when it does not run.
    virtual void stopCapture() = 0;
    virtual bool capturing() = 0;
    virtual void setColours(std::uint32_t backColour, std::uint32_t textColour) = 0;
    virtual void setFontSize(int pixels) = 0;

    // The hotkey: a Windows virtual-key code and a modifier index (0 Ctrl,
    // 1 Ctrl+Shift, 2 Ctrl+Alt, 3 Alt+Shift). A press reaches the
    // receiver's onReplaceHotkey while the hotkey is on.
    virtual void setHotkey(int keyCode, int modifierIndex) = 0;
    virtual void setHotkeyOn(bool on) = 0;
};

// For a desktop where neither can work: everything is accepted and nothing
// happens.
class NoCaptureService final : public CaptureService {
  public:
    void startCapture(const CaptureLook&) override {}
    void stopCapture() override {}
    bool capturing() override { return false; }
    void setColours(std::uint32_t, std::uint32_t) override {}
    void setFontSize(int) override {}
    void setHotkey(int, int) override {}
    void setHotkeyOn(bool) override {}
};

}  // namespace orv
