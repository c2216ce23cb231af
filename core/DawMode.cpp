/*
 * Maps mode values to short names and display names, and parses a short name back into a mode.
 * Both name arrays are function-local statics indexed directly by mode value, so their order must
 * match the DawMode enum.
 */
#include "core/DawMode.h"
#include "interp/SharedObjects.h"

const juce::StringArray& dawModeNames()
{
    static const juce::StringArray names{"Nuendo",       "Cubase",    "Logic",        "Samplitude",
                                         "Ableton Live", "Pro Tools", "User Defined", "Reaper",
                                         "Studio One",   "Reason",    "Bitwig"};
    return names;
}

const juce::StringArray& dawModeDisplayNames()
{
    static const juce::StringArray names{
        "Nuendo (MCP)",       "Cubase (MCP)",    "Logic Pro (MCP)",    "Samplitude (MCP)",
        "Ableton Live (MCP)", "Pro Tools (HUI)", "User Defined (MCP)", "Reaper (MCP)",
        "Studio One (MCP)",   "Reason (MCP)",    "Bitwig (MCP)"};
    return names;
}

DawMode::DawMode(const juce::String& shortName)
{
    // Short names are unique, so the order of comparison does not change the result.
    const auto found = dawModeNames().indexOf(shortName.trim());
    // indexOf compares case-sensitively and gives -1 on no match. So " Pro Tools " trims to a
    // match at 5, while "cubase" or an empty string falls back to 1, Cubase.
    value = found >= 0 ? found : cubase;
}

juce::String DawMode::toString() const
{
    // StringArray's operator[] returns an empty string for an out-of-range index, so no range
    // check is needed here.
    return dawModeNames()[value];
}

juce::String DawMode::getDisplayName() const
{
    return dawModeDisplayNames()[value];
}

bool isUserDefinedMode(DawMode mode)
{
    return mode.getValue() == DawMode::userDefined;
}
