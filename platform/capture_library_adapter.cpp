#include "platform/capture_library_adapter.h"

namespace orv {

void CaptureLibraryAdapter::startCapture(const CaptureLook& look) {
    library_.CreateFlyWin(dialog_, look.backColour, look.textColour);
    library_.SetGetWord(instance_);
    library_.SetFont_Size(look.fontPixels);
}

void CaptureLibraryAdapter::stopCapture() {
    if (library_.IsGetWord() == 0) return;
    library_.DestoryFlyWin();
    library_.StopGetWord();
}

bool CaptureLibraryAdapter::capturing() {
    return library_.IsGetWord() != 0;
}

void CaptureLibraryAdapter::setColours(std::uint32_t backColour, std::uint32_t textColour) {
    library_.SetColor_Back(backColour);
    library_.SetColor_Text(textColour);
}

void CaptureLibraryAdapter::setFontSize(int pixels) {
    library_.SetFont_Size(pixels);
}

void CaptureLibraryAdapter::setHotkey(int keyCode, int modifierIndex) {
    library_.SetInstallHook_Key(keyCode, modifierIndex);
}

void CaptureLibraryAdapter::setHotkeyOn(bool on) {
    if (on)
        library_.SetInstallHook_Flag(1, instance_, dialog_);
    else
        library_.SetInstallHook_Flag(0, 0, 0);
}

}  // namespace orv
