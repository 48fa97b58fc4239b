#include "platform/desktop/key_simulator.h"

namespace orv {

const char* simulatedKeyName(SimulatedKey key) {
    switch (key) {
        case SimulatedKey::control:
            return "Ctrl";
        case SimulatedKey::shift:
            return "Shift";
        case SimulatedKey::alt:
            return "Alt";
        case SimulatedKey::c:
            return "C";
        case SimulatedKey::v:
            return "V";
        case SimulatedKey::insert:
            return "Insert";
    }
    return "?";
}

void simulateChord(KeySimulator& keys, const std::vector<SimulatedKey>& modifiers,
                   SimulatedKey key) {
    for (SimulatedKey m : modifiers)
        keys.press(m);
    keys.press(key);
    keys.release(key);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        keys.release(*m);
    keys.flush();
}

}  // namespace orv
