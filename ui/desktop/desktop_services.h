// Connects the main dialog to the desktop: clipboard watching and the
// replacement hotkey (check box 1035, the hotkey dialog) and word capture
// with its reading window (check box 1033). On a Wayland desktop each is
// enabled by the protocols its compositor offers (the commands
// `orvalis --replace-selection` and `--show-reading` stand in for the
// hotkey and the Ctrl key); elsewhere without X11 both are disabled, and
// a disabled one's tooltip says why.
#pragma once

namespace orv {

class ConverterCore;
class MainDialog;

// The services live as long as the dialog's window.
void installDesktopServices(MainDialog& dialog, ConverterCore& core);

}  // namespace orv
