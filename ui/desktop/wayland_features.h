// Which of the dialog's desktop features a Wayland session allows, found
// from what its compositor offers: the clipboard check box (1035), the
// word-capture check box (1033) and the hotkey dialog. Each disabled one
// says in its tooltip what is missing and what still works.
#pragma once

#include <QString>

#include "platform/desktop/wayland_capabilities.h"

namespace orv {

class MainDialog;

struct FeatureState {
    bool enabled = false;
    QString toolTip;
};

struct WaylandFeatures {
    FeatureState clipboardWatch;
    FeatureState screenCapture;
    FeatureState hotkeyDialog;
};

// What the desktop's portal gives where the compositor has no protocol.
struct PortalFeatures {
    // GlobalShortcuts: the hotkey dialog registers the key there.
    bool shortcuts = false;
    // RemoteDesktop: the copy and paste keys (the user is asked once).
    bool keys = false;
};

WaylandFeatures waylandFeatures(const WaylandCapabilities& offered,
                                const PortalFeatures& portal = {});

// The clipboard check box's tooltip once the user has refused the portal's
// keys (or the portal failed): the replacement only reads the selection.
QString portalKeysRefusedTip(bool refused);

// Enables or disables the check boxes and the hotkey command (whose dialog
// is taken away when disabled) and sets their tooltips.
void applyWaylandFeatures(MainDialog& dialog, const WaylandFeatures& features);

}  // namespace orv
