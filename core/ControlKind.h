#pragma once

#include <juce_core/juce_core.h>

// The kind of a control, stored in the mapping trees by name.
class ControlKind
{
public:
    enum : int
    {
        none = -1,
        piano = 0,
        pedalAndWheel = 1,
        button = 2,
        jogWheel = 3,
        fader = 4
    };

    ControlKind() = default;
    ControlKind(int kindValue) noexcept : value(kindValue) {}

    // Exact and case-sensitive; any other name, the empty one included, is a button.
    explicit ControlKind(const juce::String& name);

    // The empty string for a value outside 0 to 4.
    juce::String toString() const;

    int getValue() const noexcept { return value; }
    operator int() const noexcept { return value; }

private:
    int value = button;
};

// "piano", "pedal-and-wheel", "button", "jog-wheel", "fader", indexed by value.
const juce::StringArray& controlKindNames();
