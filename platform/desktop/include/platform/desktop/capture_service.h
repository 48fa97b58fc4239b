// Word capture and the replacement hotkey as the program sees them: a
// floating window that shows the reading of the word under the mouse, and a
// system-wide hotkey. The program answers through a CaptureReceiver. The
// X11 implementation and a do-nothing one fill it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/desktop/hotkey.h"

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
    // Shows the reading of the selected text once, for a while, whether
    // capture runs or not (a command bound to a key asks for it); false
    // when nothing is selected.
    virtual bool showReadingOnce(const CaptureLook& look) = 0;

    // The hotkey. A press reaches the
    // receiver's onReplaceHotkey while the hotkey is on. Both return false
    // when the hotkey should be on but the key cannot be had (another
    // program, or another instance of this one, holds it).
    virtual bool setHotkey(const Hotkey& hotkey) = 0;
    virtual bool setHotkeyOn(bool on) = 0;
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
    bool showReadingOnce(const CaptureLook&) override { return false; }
    bool setHotkey(const Hotkey&) override { return true; }
    bool setHotkeyOn(bool on) override { return !on; }
};

// The main dialog's side. Both calls arrive synchronously on the dialog's
// thread and return 0.
class CaptureReceiver {
  public:
    virtual ~CaptureReceiver() = default;

    // While capture runs: `word` is the captured GBK text; its reading must
    // be in `reading`, zero-terminated, when this returns.
    virtual long onCaptureWord(std::string_view word, std::span<char> reading) = 0;

    // The replacement hotkey was pressed in another program. `captureOnly`:
    // only load the copied text into the input box; otherwise convert it and
    // paste the result back.
    virtual long onReplaceHotkey(bool captureOnly) = 0;
};

// Copies GBK `text` into `buffer` zero-terminated, cut so that it fits
// without splitting a two-byte character. Nothing happens to an empty buffer.
void copyToReadingBuffer(std::string_view text, std::span<char> buffer);

}  // namespace orv
