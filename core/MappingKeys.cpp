/*
 * Defines the identifiers declared in the header, one per tree type or property name. Being
 * namespace-scope objects, they exist only after static initialisation, so another file's static
 * initialisers must not read them.
 */
#include "core/MappingKeys.h"
#include "interp/SharedObjects.h"

namespace MappingKeys
{

const juce::Identifier modes{"modes"};
const juce::Identifier map{"map"};
const juce::Identifier mode{"mode"};
const juce::Identifier name{"name"};
const juce::Identifier controls{"controls"};
const juce::Identifier id{"id"};
const juce::Identifier kind{"kind"};
const juce::Identifier type{"type"};
const juce::Identifier chan{"chan"};
const juce::Identifier value{"value"};
const juce::Identifier curve{"curve"};
const juce::Identifier octave{"octave"};
const juce::Identifier transposition{"transposition"};
const juce::Identifier sustain{"sustain"};
const juce::Identifier clockwise{"clockwise"};

} // namespace MappingKeys
