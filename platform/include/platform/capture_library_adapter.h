// The program's capture service over the capture library's ten functions,
// called in the order and with the arguments the library expects.
#pragma once

#include "platform/capture_library.h"
#include "platform/capture_service.h"

namespace orv {

class CaptureLibraryAdapter final : public CaptureService {
  public:
    // `library` must outlive the adapter; `dialog` and `instance` are the
    // handles the library reports to.
    CaptureLibraryAdapter(CaptureLibrary& library, WindowHandle dialog, InstanceHandle instance)
        : library_(library), dialog_(dialog), instance_(instance) {}

    // CreateFlyWin, SetGetWord, SetFont_Size.
    void startCapture(const CaptureLook& look) override;
    // IsGetWord, then DestoryFlyWin and StopGetWord only while it runs.
    void stopCapture() override;
    bool capturing() override;
    // SetColor_Back and SetColor_Text.
    void setColours(std::uint32_t backColour, std::uint32_t textColour) override;
    void setFontSize(int pixels) override;
    void setHotkey(int keyCode, int modifierIndex) override;
    // (1, instance, dialog) or (0, 0, 0).
    void setHotkeyOn(bool on) override;

  private:
    CaptureLibrary& library_;
    WindowHandle dialog_;
    InstanceHandle instance_;
};

}  // namespace orv
