#pragma once

#include <juce_core/juce_core.h>

namespace quorvale
{

// The number of a device's further port, "MIDIOUT2 (name)" giving 2; -1 when the character after
// "MIDIOUT" is no digit; 0 for any other name, a device's first port.
class PortNumberOfName
{
public:
    int operator()(const juce::String& name) const;
};

inline constexpr PortNumberOfName portNumberOfName{};

} // namespace quorvale
