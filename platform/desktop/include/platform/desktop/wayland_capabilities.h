// What a Wayland compositor offers this program, read from its registry. The
// protocols differ by desktop: wlroots compositors and KDE offer
// data-control; GNOME offers none of these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct WaylandGlobal {
    std::string interface;
    std::uint32_t version = 0;
};

struct WaylandCapabilities {
    bool seat = false;
    // zwlr_data_control_manager_v1: the clipboard watched and set while
    // another window has the focus.
    bool clipboard = false;
    // The same protocol from version 2: the selected text (PRIMARY).
    bool primarySelection = false;
    // zwp_virtual_keyboard_manager_v1: keys sent to the focused window.
    bool virtualKeyboard = false;
    // zwlr_foreign_toplevel_manager_v1: which program has the focus.
    bool toplevels = false;
    // zwlr_layer_shell_v1: a window placed where the program asks.
    bool layerShell = false;
};

// The capabilities the globals give; each needs a seat but the layer shell.
WaylandCapabilities capabilitiesOf(const std::vector<WaylandGlobal>& globals);

}  // namespace orv
