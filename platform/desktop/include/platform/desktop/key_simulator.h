// Key presses made up by the program and sent to whichever window has the
// keyboard focus, as if the user had typed them.
#pragma once

#include <string>
#include <vector>

namespace orv {

enum class SimulatedKey { control, shift, alt, c, v, insert };

class KeySimulator {
  public:
    virtual ~KeySimulator() = default;

    virtual void press(SimulatedKey key) = 0;
    virtual void release(SimulatedKey key) = 0;
    // Whether the user holds the key down now (either of a left/right pair).
    virtual bool isHeld(SimulatedKey key) = 0;
    // Sends what was pressed and released so far.
    virtual void flush() = 0;
};

// Presses `modifiers` in order, taps `key`, releases the modifiers in the
// reverse order, and sends it all.
void simulateChord(KeySimulator& keys, const std::vector<SimulatedKey>& modifiers,
                   SimulatedKey key);

class NoKeySimulator final : public KeySimulator {
  public:
    void press(SimulatedKey) override {}
    void release(SimulatedKey) override {}
    bool isHeld(SimulatedKey) override { return false; }
    void flush() override {}
};

// "Ctrl", "Shift", "Alt", "C", "V", "Insert".
const char* simulatedKeyName(SimulatedKey key);

}  // namespace orv
