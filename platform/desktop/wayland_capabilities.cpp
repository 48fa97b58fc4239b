#include "platform/desktop/wayland_capabilities.h"

namespace orv {

WaylandCapabilities capabilitiesOf(const std::vector<WaylandGlobal>& globals) {
    WaylandCapabilities found;
    std::uint32_t dataControl = 0;
    for (const WaylandGlobal& global : globals) {
        if (global.interface == "wl_seat") found.seat = true;
        if (global.interface == "zwlr_data_control_manager_v1") dataControl = global.version;
        if (global.interface == "zwp_virtual_keyboard_manager_v1") found.virtualKeyboard = true;
        if (global.interface == "zwlr_foreign_toplevel_manager_v1") found.toplevels = true;
        if (global.interface == "zwlr_layer_shell_v1") found.layerShell = true;
    }
    found.clipboard = found.seat && dataControl >= 1;
    found.primarySelection = found.seat && dataControl >= 2;
    found.virtualKeyboard = found.virtualKeyboard && found.seat;
    found.toplevels = found.toplevels && found.seat;
    return found;
}

}  // namespace orv
