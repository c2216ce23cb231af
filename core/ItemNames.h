#pragma once

#include "core/ControlKind.h"
#include "core/DawMode.h"

#include <juce_core/juce_core.h>

// The names behind the editor's "Message" list. In the Mackie Control modes an item is a note or
// controller number and its name the command the music program attaches to it; in the HUI mode
// an item is a HUI command; in the User Defined mode the names follow the message type. Each
// list has 128 entries; an index outside them reads as the empty name.

constexpr int itemNameCount = 128;

// The group of a mode: the common one for Nuendo, Cubase, User Defined and any unknown mode,
// the HUI group for Pro Tools, a group of its own for each other program.
const juce::StringArray& modeItemNames(DawMode mode);

const juce::StringArray& huiItemNames();

// By message type index: note names, controller names, then the program and pitch lists, which
// stay empty until fillProgramAndPitchItemNames. An unknown index gives an empty list.
const juce::StringArray& messageTypeItemNames(int typeIndex);

// Fills every field of the program and pitch lists with "--", once at start-up, before any list
// is shown.
void fillProgramAndPitchItemNames();

// The key-bed and pedal settings the editor offers.
const juce::StringArray& velocityCurveNames();
const juce::StringArray& octaveShiftNames();
const juce::StringArray& transpositionNames();
const juce::StringArray& clockwiseNames();
const juce::StringArray& sustainNames();

// Only the HUI mode has fewer items (50, for buttons only); buttons, the jog wheel and the
// fader are the kinds whose items carry values.
int itemCountForKind(DawMode mode, ControlKind kind);
int itemValueForIndex(DawMode mode, ControlKind kind, int index);
juce::String itemNameForIndex(DawMode mode, ControlKind kind, int index);

// The name as the "Message" list shows it; in the User Defined mode it follows the type code.
juce::String itemNameByMessageType(DawMode mode, ControlKind kind, int index, int typeCode);

juce::String modeItemName(DawMode mode, int index);

// The smallest index whose item has the value, or -1.
int indexOfItemValue(DawMode mode, ControlKind kind, int value);

// What the editor's setting boxes call; the same as the three above.
int itemCountForKindForBox(DawMode mode, ControlKind kind);
int itemValueForIndexForBox(DawMode mode, ControlKind kind, int index);
int indexOfItemValueForBox(DawMode mode, ControlKind kind, int value);
