// The services of one desktop session, as the program's windows use them.
#pragma once

#include <memory>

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

}  // namespace orv
