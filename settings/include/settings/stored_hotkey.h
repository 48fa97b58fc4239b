// How the settings file stores the hotkey: "AcceKey" a Windows virtual-key
// code, "CtrlKey" the index of its modifiers (0 Ctrl, 1 Ctrl+Shift,
// 2 Ctrl+Alt, 3 Alt+Shift). Only the settings' reader and writer use this.
#pragma once

#include <cstdint>

#include "platform/desktop/hotkey.h"

namespace orv {

// The keysym of a virtual-key code; keysym::none for a code that has none
// (0x10, Shift without its side, or a damaged value). Letters give the
// lower-case keysym: 0x41 gives 'a'.
std::uint32_t keysymOfVirtualKey(int virtualKey);

// The virtual-key code of a keysym; 0 for one without a code.
int virtualKeyOfKeysym(std::uint32_t key);

// The hotkey the two stored values stand for; an index out of range is
// Ctrl, as it always was.
Hotkey hotkeyFromStored(int acceKey, int ctrlKey);

// The two values stored for `hotkey`. Modifiers the dialog cannot offer are
// stored as Ctrl.
struct StoredHotkey {
    int acceKey = 0;
    int ctrlKey = 0;
};
StoredHotkey storedHotkey(const Hotkey& hotkey);

}  // namespace orv
