// The desktop services on the X11 display the program's windows are on:
// the clipboard (through Qt's, kept in step with the server's clock), key
// presses through the XTest extension, the window under the pointer with its
// WM_CLASS, a hotkey taken with XGrabKey, and the PRIMARY selection.
#pragma once

#include <memory>
#include <optional>

#include "platform/desktop/desktop_services.h"

namespace orv {

struct DesktopOpening {
    std::optional<DesktopServices> services;
    // The program runs on a Wayland desktop, whose windows cannot see one
    // another's keys, selections or positions.
    bool wayland = false;
};

// Opens the services; needs the GUI application to run on the "xcb"
// platform and the XTest extension. The services belong to the thread that
// calls this.
DesktopOpening openX11Desktop();

}  // namespace orv
