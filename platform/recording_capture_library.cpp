#include "platform/recording_capture_library.h"

#include <utility>

namespace orv {

namespace {
std::int64_t number(std::uint64_t value) {
    return static_cast<std::int64_t>(value);
}
}  // namespace

int RecordingCaptureLibrary::record(std::string function, std::vector<std::int64_t> args,
                                    int result) {
    calls_.push_back({std::move(function), std::move(args)});
    return result;
}

CaptureReceiver* RecordingCaptureLibrary::receiverOf(
    const std::optional<WindowHandle>& window) const {
    if (!window) return nullptr;
    auto it = receivers_.find(*window);
    return it == receivers_.end() ? nullptr : it->second;
}

int RecordingCaptureLibrary::CreateFlyWin(WindowHandle mainDialog, std::uint32_t backColour,
                                          std::uint32_t textColour) {
    flyWindow_ = mainDialog;
    backColour_ = backColour;
    textColour_ = textColour;
    return record("CreateFlyWin", {number(mainDialog), backColour, textColour});
}

int RecordingCaptureLibrary::SetGetWord(InstanceHandle instance) {
    capturing_ = flyWindow_.has_value();
    return record("SetGetWord", {number(instance)});
}

int RecordingCaptureLibrary::SetFont_Size(int pixels) {
    fontSize_ = pixels;
    return record("SetFont_Size", {pixels});
}

int RecordingCaptureLibrary::IsGetWord() {
    return record("IsGetWord", {}, capturing_ ? 1 : 0);
}

int RecordingCaptureLibrary::DestoryFlyWin() {
    flyWindow_.reset();
    return record("DestoryFlyWin", {});
}

int RecordingCaptureLibrary::StopGetWord() {
    capturing_ = false;
    return record("StopGetWord", {});
}

int RecordingCaptureLibrary::SetColor_Text(std::uint32_t colour) {
    textColour_ = colour;
    return record("SetColor_Text", {colour});
}

int RecordingCaptureLibrary::SetColor_Back(std::uint32_t colour) {
    backColour_ = colour;
    return record("SetColor_Back", {colour});
}

int RecordingCaptureLibrary::SetInstallHook_Key(int keyCode, int modifierIndex) {
    keyCode_ = keyCode;
    modifier_ = modifierIndex;
    return record("SetInstallHook_Key", {keyCode, modifierIndex});
}

int RecordingCaptureLibrary::SetInstallHook_Flag(int on, InstanceHandle instance,
                                                 WindowHandle mainDialog) {
    if (on)
        hookWindow_ = mainDialog;
    else
        hookWindow_.reset();
    return record("SetInstallHook_Flag", {on, number(instance), number(mainDialog)});
}

std::optional<std::string> RecordingCaptureLibrary::sendCapturedWord(std::string_view word,
                                                                     std::size_t bufferSize) {
    CaptureReceiver* receiver = capturing_ ? receiverOf(flyWindow_) : nullptr;
    if (!receiver || bufferSize == 0) return std::nullopt;
    std::vector<char> buffer(bufferSize, '\0');
    receiver->onCaptureWord(word, buffer);
    buffer.back() = '\0';  // a receiver that overran its text must not take us along
    return std::string(buffer.data());
}

bool RecordingCaptureLibrary::sendHotkey(bool captureOnly) {
    CaptureReceiver* receiver = receiverOf(hookWindow_);
    if (!receiver) return false;
    receiver->onReplaceHotkey(captureOnly);
    return true;
}

}  // namespace orv
