#pragma once

#include <juce_core/juce_core.h>

// Type and property names of the mapping trees, the modes tree and mapping files. "control",
// "current" and "pid" are made from their text where they are used.
namespace MappingKeys
{

extern const juce::Identifier modes;
extern const juce::Identifier map;
extern const juce::Identifier mode;
extern const juce::Identifier name;
extern const juce::Identifier controls;
extern const juce::Identifier id;
extern const juce::Identifier kind;
extern const juce::Identifier type;
extern const juce::Identifier chan;
extern const juce::Identifier value;
extern const juce::Identifier curve;
extern const juce::Identifier octave;
extern const juce::Identifier transposition;
extern const juce::Identifier sustain;
extern const juce::Identifier clockwise;

} // namespace MappingKeys
