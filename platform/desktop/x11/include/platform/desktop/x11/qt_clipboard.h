// The clipboard through Qt's. `beforeAccess` runs before every read or
// write: on X11 it lets Qt see the server's present time, without which a
// program that took the clipboard after Qt's last event refuses to give its
// text, and Qt cannot take the clipboard back from it.
#pragma once

#include <functional>
#include <memory>

#include "platform/desktop/clipboard.h"

namespace orv {

std::unique_ptr<Clipboard> makeQtClipboard(std::function<void()> beforeAccess = {});

}  // namespace orv
