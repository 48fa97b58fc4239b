// The desktop services on a Wayland compositor, over a connection of their
// own beside Qt's (so that they work whichever platform Qt runs on): the
// clipboard and the selected text through data-control, key presses
// through a virtual keyboard, the focused program through foreign
// toplevels. A service whose protocol the compositor does not offer is a
// do-nothing one; `offered` says which are real.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/desktop_services.h"
#include "platform/desktop/wayland_capabilities.h"

namespace orv {

struct WaylandOpening {
    // Nothing when no compositor answered.
    std::optional<DesktopServices> services;
    WaylandCapabilities offered;
};

// Where the compositor has no virtual keyboard, the keys may come from
// elsewhere (the desktop's portal); nothing when they cannot.
using KeysWithoutVirtualKeyboard = std::function<std::unique_ptr<KeySimulator>()>;

// Connects to the compositor `display` names (WAYLAND_DISPLAY's value when
// empty). The services belong to the thread that calls this, whose event
// loop must run for the clipboard's notifications. `otherKeys` is asked
// only when the compositor offers no virtual keyboard; keys it gives count
// as the virtual keyboard's for the focused program's window.
WaylandOpening openWaylandDesktop(const std::string& display = {},
                                  const KeysWithoutVirtualKeyboard& otherKeys = {});

}  // namespace orv
