// The RemoteDesktop portal's keys and the clipboard check box (1035): the
// keys are asked for when the watching that sends them is turned on, not
// at every start, and a refusal shows in the box's tooltip; nothing asks
// again in this run.
#pragma once

#include <QAbstractButton>
#include <QObject>

#include "platform/desktop/portal/portal_desktop.h"

namespace orv {

// `keys` and `box` must live as long as `context`.
void startPortalKeysWithWatching(QAbstractButton& box, PortalKeys& keys, QObject& context);

}  // namespace orv
