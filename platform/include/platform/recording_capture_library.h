// An in-memory capture library for tests: records every call with its
// arguments, keeps the state the calls set, and lets a test play the
// library's part by sending a captured word or a hotkey press to the
// receiver of the window the library was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture_library.h"

namespace orv {

struct CaptureCall {
    std::string function;
    std::vector<std::int64_t> args;  // handles and colours as numbers

    bool operator==(const CaptureCall&) const = default;
};

class RecordingCaptureLibrary : public CaptureLibrary {
  public:
    int CreateFlyWin(WindowHandle mainDialog, std::uint32_t backColour,
                     std::uint32_t textColour) override;
    int SetGetWord(InstanceHandle instance) override;
    int SetFont_Size(int pixels) override;
    int IsGetWord() override;
    int DestoryFlyWin() override;
    int StopGetWord() override;
    int SetColor_Text(std::uint32_t colour) override;
    int SetColor_Back(std::uint32_t colour) override;
    int SetInstallHook_Key(int keyCode, int modifierIndex) override;
    int SetInstallHook_Flag(int on, InstanceHandle instance, WindowHandle mainDialog) override;

    const std::vector<CaptureCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Messages for `window` go to `receiver` (which must outlive this).
    void connect(WindowHandle window, CaptureReceiver& receiver) { receivers_[window] = &receiver; }

    // Sends message 0x07B9 with a buffer of `bufferSize` bytes to the
    // floating window's dialog; the buffer's text up to its zero, or
    // std::nullopt when capture does not run or no receiver is connected.
    std::optional<std::string> sendCapturedWord(std::string_view word,
                                                std::size_t bufferSize = 256);

    // Sends message 0x07BE to the hook's dialog; false when the hook is off
    // or no receiver is connected.
    bool sendHotkey(bool captureOnly);

    // State set by the calls.
    bool flyWindowOpen() const { return flyWindow_.has_value(); }
    bool hookOn() const { return hookWindow_.has_value(); }
    int fontSize() const { return fontSize_; }
    std::uint32_t textColour() const { return textColour_; }
    std::uint32_t backColour() const { return backColour_; }
    int hotkeyCode() const { return keyCode_; }
    int hotkeyModifier() const { return modifier_; }

  private:
    int record(std::string function, std::vector<std::int64_t> args, int result = 1);
    CaptureReceiver* receiverOf(const std::optional<WindowHandle>& window) const;

    std::vector<CaptureCall> calls_;
    std::map<WindowHandle, CaptureReceiver*> receivers_;
    std::optional<WindowHandle> flyWindow_;
    std::optional<WindowHandle> hookWindow_;
    bool capturing_ = false;
    int fontSize_ = 0;
    std::uint32_t textColour_ = 0;
    std::uint32_t backColour_ = 0;
    int keyCode_ = 0;
    int modifier_ = 0;
};

}  // namespace orv
