// An in-memory capture service for tests: records every call with its
// arguments, keeps the state the calls set, and lets a test play the
// desktop's part by sending a captured word or a hotkey press to the
// receiver it was connected to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/capture_service.h"

namespace orv {

struct CaptureCall {
    std::string function;
    std::vector<std::int64_t> args;  // colours, sizes and flags as numbers

    bool operator==(const CaptureCall&) const = default;
};

class RecordingCaptureService final : public CaptureService {
  public:
    void startCapture(const CaptureLook& look) override;
    void stopCapture() override;
    bool capturing() override { return capturing_; }
    void setColours(std::uint32_t backColour, std::uint32_t textColour) override;
    void setFontSize(int pixels) override;
    bool showReadingOnce(const CaptureLook&) override {
        record("showReadingOnce", {});
        return true;
    }
    bool setHotkey(const Hotkey& hotkey) override;
    bool setHotkeyOn(bool on) override;

    const std::vector<CaptureCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Words and presses go to `receiver` (which must outlive this).
    void connect(CaptureReceiver& receiver) { receiver_ = &receiver; }

    // A word captured with a buffer of `bufferSize` bytes; the buffer's text
    // up to its zero, or std::nullopt when capture does not run or no
    // receiver is connected.
    std::optional<std::string> sendCapturedWord(std::string_view word,
                                                std::size_t bufferSize = 256);
    // A press of the hotkey; false when it is off or no receiver is connected.
    bool sendHotkey(bool captureOnly);

    bool hookOn() const { return hookOn_; }
    int fontSize() const { return look_.fontPixels; }
    std::uint32_t textColour() const { return look_.textColour; }
    std::uint32_t backColour() const { return look_.backColour; }
    const Hotkey& hotkey() const { return hotkey_; }

  private:
    void record(std::string function, std::vector<std::int64_t> args);

    std::vector<CaptureCall> calls_;
    CaptureReceiver* receiver_ = nullptr;
    CaptureLook look_;
    bool capturing_ = false;
    bool hookOn_ = false;
    Hotkey hotkey_;
};

}  // namespace orv
