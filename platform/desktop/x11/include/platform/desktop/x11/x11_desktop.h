// The desktop services on the X11 display the program's windows are on:
// the clipboard (through Qt's, kept in step with the server's clock), key
// presses through the XTest extension, the window under the pointer with its
// WM_CLASS, a hotkey taken with XGrabKey, and the PRIMARY selection.
#pragma once

#include <memory>
#include <optional>

#include "platform/desktop/clipboard.h"
#include "platform/desktop/global_hotkey.h"
#include "platform/desktop/key_simulator.h"
#include "platform/desktop/selection_reader.h"
#include "platform/desktop/window_finder.h"

namespace orv {

struct DesktopServices {
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<KeySimulator> keys;
    std::unique_ptr<WindowFinder> windows;
    std::unique_ptr<GlobalHotkey> hotkey;
    std::unique_ptr<SelectionReader> selection;
};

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
