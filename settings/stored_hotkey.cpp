#include "settings/stored_hotkey.h"

#include <iterator>

namespace orv {

namespace {

struct KeyPair {
    int virtualKey;
    std::uint32_t key;
};

// The keys outside the runs of digits, letters, keypad digits and F-keys.
constexpr KeyPair kSingleKeys[] = {
    {0x08, keysym::backSpace},   {0x09, keysym::tab},         {0x0D, keysym::returnKey},
    {0x13, keysym::pause},       {0x1B, keysym::escape},      {0x20, keysym::space},
    {0x21, keysym::pageUp},      {0x22, keysym::pageDown},    {0x23, keysym::end},
    {0x24, keysym::home},        {0x25, keysym::left},        {0x26, keysym::up},
    {0x27, keysym::right},       {0x28, keysym::down},        {0x2C, keysym::print},
    {0x2D, keysym::insert},      {0x2E, keysym::deleteKey},   {0x6A, keysym::kpMultiply},
    {0x6B, keysym::kpAdd},       {0x6C, keysym::kpSeparator}, {0x6D, keysym::kpSubtract},
    {0x6E, keysym::kpDecimal},   {0x6F, keysym::kpDivide},    {0x90, keysym::numLock},
    {0x91, keysym::scrollLock},  {0xA0, keysym::shiftL},      {0xA1, keysym::shiftR},
    {0xA2, keysym::controlL},    {0xA3, keysym::controlR},    {0xBA, keysym::semicolon},
    {0xBB, keysym::equal},       {0xBC, keysym::comma},       {0xBD, keysym::minus},
    {0xBE, keysym::period},      {0xBF, keysym::slash},       {0xC0, keysym::grave},
    {0xDB, keysym::bracketLeft}, {0xDC, keysym::backslash},   {0xDD, keysym::bracketRight},
    {0xDE, keysym::apostrophe},
};

// Runs of keys whose codes and keysyms both count up.
struct KeyRun {
    int firstVirtualKey;
    std::uint32_t firstKey;
    int count;
};

constexpr KeyRun kRuns[] = {
    {0x30, keysym::digit0, 10},
    {0x41, keysym::letterA, 26},
    {0x60, keysym::kp0, 10},
    {0x70, keysym::f1, 24},
};

}  // namespace

std::uint32_t keysymOfVirtualKey(int virtualKey) {
    for (const KeyRun& run : kRuns)
        if (virtualKey >= run.firstVirtualKey && virtualKey < run.firstVirtualKey + run.count)
            return run.firstKey + static_cast<std::uint32_t>(virtualKey - run.firstVirtualKey);
    for (const KeyPair& pair : kSingleKeys)
        if (pair.virtualKey == virtualKey) return pair.key;
    return keysym::none;
}

int virtualKeyOfKeysym(std::uint32_t key) {
    for (const KeyRun& run : kRuns)
        if (key >= run.firstKey && key < run.firstKey + static_cast<std::uint32_t>(run.count))
            return run.firstVirtualKey + static_cast<int>(key - run.firstKey);
    for (const KeyPair& pair : kSingleKeys)
        if (pair.key == key) return pair.virtualKey;
    return 0;
}

Hotkey hotkeyFromStored(int acceKey, int ctrlKey) {
    const bool known =
        ctrlKey >= 0 && ctrlKey < static_cast<int>(std::size(kHotkeyModifierChoices));
    return {keysymOfVirtualKey(acceKey), kHotkeyModifierChoices[known ? ctrlKey : 0]};
}

StoredHotkey storedHotkey(const Hotkey& hotkey) {
    int index = 0;
    for (int i = 0; i < static_cast<int>(std::size(kHotkeyModifierChoices)); ++i)
        if (kHotkeyModifierChoices[i] == hotkey.modifiers) index = i;
    return {virtualKeyOfKeysym(hotkey.key), index};
}

}  // namespace orv
