// Connects the main dialog to the desktop: clipboard watching and the
// replacement hotkey (check box 1035, the hotkey dialog) and word capture
// with its reading window (check box 1033). Where the desktop is not X11
// (Wayland), both check boxes are disabled and their tooltip says why.
#pragma once

namespace orv {

class ConverterCore;
class MainDialog;

// The services live as long as the dialog's window.
void installDesktopServices(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
