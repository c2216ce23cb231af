#pragma once

#include <juce_core/juce_core.h>

// The keyboard's control mode: which music program it drives, and by which protocol. Mode 5
// speaks HUI, every other one Mackie Control; only mode 6's ordinary controls are editable.
class DawMode
{
public:
    enum : int
    {
        nuendo = 0,
        cubase = 1,
        logic = 2,
        samplitude = 3,
        abletonLive = 4,
        proTools = 5,
        userDefined = 6,
        reaper = 7,
        studioOne = 8,
        reason = 9,
        bitwig = 10
    };

    DawMode() = default;
    DawMode(int modeValue) noexcept : value(modeValue) {}

    // Trimmed, then compared exactly with the short names; no match is Cubase.
    explicit DawMode(const juce::String& shortName);

    // The short name ("Cubase"); the empty string outside 0 to 10.
    juce::String toString() const;

    // The display name ("Cubase (MCP)"); the empty string outside 0 to 10.
    juce::String getDisplayName() const;

    bool isProTools() const noexcept { return value == proTools; }
    bool isHui() const noexcept { return value == proTools; }
    bool isMcp() const noexcept { return value != proTools; }

    int getValue() const noexcept { return value; }
    operator int() const noexcept { return value; }

private:
    int value = cubase;
};

constexpr int dawModeCount = 11;

bool isUserDefinedMode(DawMode mode);

// Short names by mode value: what mapping trees and the settings store.
const juce::StringArray& dawModeNames();

// Display names by mode value: a mapping's "name" and the mode chooser's texts.
const juce::StringArray& dawModeDisplayNames();
