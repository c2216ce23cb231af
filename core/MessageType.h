#pragma once

#include <juce_core/juce_core.h>

// The MIDI message a control sends, stored in the mapping trees by name. On the device side a
// type is its status nibble (its code): 9 note, 11 controller, 12 program change, 14 pitch bend.
class MessageType
{
public:
    enum : int
    {
        note = 0,
        cc = 1,
        program = 2,
        pitch = 3
    };

    MessageType(int typeIndex) noexcept : index(typeIndex) {}

    // Exact and case-sensitive; any other name is a note.
    explicit MessageType(const juce::String& name);

    // The empty string for an index outside 0 to 3.
    juce::String toString() const;

    int getIndex() const noexcept { return index; }
    operator int() const noexcept { return index; }

private:
    int index = note;
};

constexpr int messageTypeCount = 4;

// The status nibbles (codes) of the four types.
struct StatusNibble
{
    enum : int
    {
        note = 9,
        controlChange = 11,
        programChange = 12,
        pitchBend = 14
    };
};

// "note", "cc", "program", "pitch".
const juce::StringArray& messageTypeNames();

// "Note", "CC", "Program", "Pitch Bend".
const juce::StringArray& messageTypeDisplayNames();

// -1 for a code that is no message type.
int messageTypeIndexForCode(int code);

// 0 for an index that is no message type.
int messageTypeCodeForIndex(int index);

// The empty string for a code that is no message type.
juce::String messageTypeNameForCode(int code);
