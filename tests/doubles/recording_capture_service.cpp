#include "doubles/recording_capture_service.h"

#include <utility>

namespace orv {

void RecordingCaptureService::record(std::string function, std::vector<std::int64_t> args) {
    calls_.push_back({std::move(function), std::move(args)});
}

void RecordingCaptureService::startCapture(const CaptureLook& look) {
    look_ = look;
    capturing_ = true;
    record("startCapture", {look.backColour, look.textColour, look.fontPixels});
}

void RecordingCaptureService::stopCapture() {
    capturing_ = false;
    record("stopCapture", {});
}

void RecordingCaptureService::setColours(std::uint32_t backColour, std::uint32_t textColour) {
    look_.backColour = backColour;
    look_.textColour = textColour;
    record("setColours", {backColour, textColour});
}

void RecordingCaptureService::setFontSize(int pixels) {
    look_.fontPixels = pixels;
    record("setFontSize", {pixels});
}

bool RecordingCaptureService::setHotkey(const Hotkey& hotkey) {
    hotkey_ = hotkey;
    record("setHotkey", {hotkey.key, hotkey.modifiers});
    return true;
}

bool RecordingCaptureService::setHotkeyOn(bool on) {
    hookOn_ = on;
    record("setHotkeyOn", {on ? 1 : 0});
    return true;
}

std::optional<std::string> RecordingCaptureService::sendCapturedWord(std::string_view word,
                                                                     std::size_t bufferSize) {
    if (!capturing_ || !receiver_ || bufferSize == 0) return std::nullopt;
    std::vector<char> buffer(bufferSize, '\0');
    receiver_->onCaptureWord(word, buffer);
    buffer.back() = '\0';  // a receiver that overran its text must not take us along
    return std::string(buffer.data());
}

bool RecordingCaptureService::sendHotkey(bool captureOnly) {
    if (!hookOn_ || !receiver_) return false;
    receiver_->onReplaceHotkey(captureOnly);
    return true;
}

}  // namespace orv
