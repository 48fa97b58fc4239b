#include "desktop/portal_keys_watch.h"

#include "desktop/wayland_features.h"

namespace orv {

void startPortalKeysWithWatching(QAbstractButton& box, PortalKeys& keys, QObject& context) {
    QObject::connect(&box, &QAbstractButton::toggled, &context, [&keys](bool on) {
        if (on) keys.start();
    });
    keys.onStateChanged([&box](PortalKeysState state) {
        if (state == PortalKeysState::refused || state == PortalKeysState::failed)
            box.setToolTip(portalKeysRefusedTip(state == PortalKeysState::refused));
    });
}

}  // namespace orv
