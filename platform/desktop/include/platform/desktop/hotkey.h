// The replacement hotkey as the program holds it: a key named the way the
// desktop names keys, and the modifiers held with it. Keys are keysyms,
// the values X11 and xkbcommon (so Wayland too) share: they tell the keypad's
// keys and the left and right Shift apart, as the settings file does.
// Windows virtual-key codes, the settings file's "AcceKey" and "CtrlKey",
// are met only where that file is read and written (settings/stored_hotkey.h).
#pragma once

#include <cstdint>

namespace orv {

// The modifiers, as bits of Hotkey::modifiers.
namespace hotkey_modifier {
inline constexpr unsigned ctrl = 1;
inline constexpr unsigned shift = 2;
inline constexpr unsigned alt = 4;
}  // namespace hotkey_modifier

// The combinations of modifiers the hotkey dialog offers, in its buttons'
// order.
inline constexpr unsigned kHotkeyModifierChoices[] = {
    hotkey_modifier::ctrl, hotkey_modifier::ctrl | hotkey_modifier::shift,
    hotkey_modifier::ctrl | hotkey_modifier::alt, hotkey_modifier::alt | hotkey_modifier::shift};

// The keysyms the hotkey may be (the values of X11's XK_ names).
namespace keysym {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t space = 0x20;
inline constexpr std::uint32_t apostrophe = 0x27;
inline constexpr std::uint32_t comma = 0x2C;
inline constexpr std::uint32_t minus = 0x2D;
inline constexpr std::uint32_t period = 0x2E;
inline constexpr std::uint32_t slash = 0x2F;
inline constexpr std::uint32_t digit0 = 0x30;  // to 0x39
inline constexpr std::uint32_t semicolon = 0x3B;
inline constexpr std::uint32_t equal = 0x3D;
inline constexpr std::uint32_t bracketLeft = 0x5B;
inline constexpr std::uint32_t backslash = 0x5C;
inline constexpr std::uint32_t bracketRight = 0x5D;
inline constexpr std::uint32_t grave = 0x60;
inline constexpr std::uint32_t letterA = 0x61;  // to 0x7A, the lower-case letters
inline constexpr std::uint32_t backSpace = 0xFF08;
inline constexpr std::uint32_t tab = 0xFF09;
inline constexpr std::uint32_t returnKey = 0xFF0D;
inline constexpr std::uint32_t pause = 0xFF13;
inline constexpr std::uint32_t scrollLock = 0xFF14;
inline constexpr std::uint32_t escape = 0xFF1B;
inline constexpr std::uint32_t home = 0xFF50;
inline constexpr std::uint32_t left = 0xFF51;
inline constexpr std::uint32_t up = 0xFF52;
inline constexpr std::uint32_t right = 0xFF53;
inline constexpr std::uint32_t down = 0xFF54;
inline constexpr std::uint32_t pageUp = 0xFF55;
inline constexpr std::uint32_t pageDown = 0xFF56;
inline constexpr std::uint32_t end = 0xFF57;
inline constexpr std::uint32_t print = 0xFF61;
inline constexpr std::uint32_t insert = 0xFF63;
inline constexpr std::uint32_t numLock = 0xFF7F;
inline constexpr std::uint32_t kpMultiply = 0xFFAA;
inline constexpr std::uint32_t kpAdd = 0xFFAB;
inline constexpr std::uint32_t kpSeparator = 0xFFAC;
inline constexpr std::uint32_t kpSubtract = 0xFFAD;
inline constexpr std::uint32_t kpDecimal = 0xFFAE;
inline constexpr std::uint32_t kpDivide = 0xFFAF;
inline constexpr std::uint32_t kp0 = 0xFFB0;  // to 0xFFB9
inline constexpr std::uint32_t f1 = 0xFFBE;   // to 0xFFD5, F24
inline constexpr std::uint32_t shiftL = 0xFFE1;
inline constexpr std::uint32_t shiftR = 0xFFE2;
inline constexpr std::uint32_t controlL = 0xFFE3;
inline constexpr std::uint32_t controlR = 0xFFE4;
inline constexpr std::uint32_t deleteKey = 0xFFFF;
}  // namespace keysym

struct Hotkey {
    std::uint32_t key = keysym::digit0;  // keysym::none: no key this desktop has
    unsigned modifiers = hotkey_modifier::ctrl;

    friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

}  // namespace orv
