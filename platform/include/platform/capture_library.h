// The screen-capture library: a floating window with the reading of the word
// under the mouse, and a system-wide keyboard hook for the replacement
// hotkey. It talks back to the main dialog through a CaptureReceiver.
//
// The function names and arguments are the library's own. Colours are
// 0x00BBGGRR; results are unused except IsGetWord's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orv {

// Window and instance handles, opaque to everything but the implementation.
using WindowHandle = std::uintptr_t;
using InstanceHandle = std::uintptr_t;

class CaptureLibrary {
  public:
    virtual ~CaptureLibrary() = default;

    // Creates the floating window that reports to `mainDialog`.
    virtual int CreateFlyWin(WindowHandle mainDialog, std::uint32_t backColour,
                             std::uint32_t textColour) = 0;
    // Starts capturing words.
    virtual int SetGetWord(InstanceHandle instance) = 0;
    virtual int SetFont_Size(int pixels) = 0;
    // Non-zero while capture runs.
    virtual int IsGetWord() = 0;
    virtual int DestoryFlyWin() = 0;
    virtual int StopGetWord() = 0;
    virtual int SetColor_Text(std::uint32_t colour) = 0;
    virtual int SetColor_Back(std::uint32_t colour) = 0;
    // The hotkey: a virtual-key code and a modifier index (0 Ctrl,
    // 1 Ctrl+Shift, 2 Ctrl+Alt, 3 Alt+Shift).
    virtual int SetInstallHook_Key(int keyCode, int modifierIndex) = 0;
    // on = 1 installs the hook reporting to `mainDialog`; (0, 0, 0) removes it.
    virtual int SetInstallHook_Flag(int on, InstanceHandle instance, WindowHandle mainDialog) = 0;
};

// Message numbers the library uses on the platform that has window messages.
inline constexpr unsigned captureWordMessage = 0x07B9;
inline constexpr unsigned replaceHotkeyMessage = 0x07BE;

// The main dialog's side. Both calls arrive synchronously on the dialog's
// thread and return 0.
class CaptureReceiver {
  public:
    virtual ~CaptureReceiver() = default;

    // Message 0x07B9, while capture runs: `word` is the captured GBK text;
    // its reading must be in `reading`, zero-terminated, when this returns.
    virtual long onCaptureWord(std::string_view word, std::span<char> reading) = 0;

    // Message 0x07BE: the replacement hotkey was pressed in another program.
    // `captureOnly`: only load the copied text into the input box; otherwise
    // convert it and paste the result back.
    virtual long onReplaceHotkey(bool captureOnly) = 0;
};

// Copies GBK `text` into `buffer` zero-terminated, cut so that it fits
// without splitting a two-byte character. Nothing happens to an empty buffer.
void copyToReadingBuffer(std::string_view text, std::span<char> buffer);

}  // namespace orv
