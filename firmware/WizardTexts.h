#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// The texts the firmware wizard shows: step captions and instructions, and the title.
namespace quorvale
{

// "Invalid Step" for a step outside 0 to 4; step 3 reads "Select Version" online, else "Load File".
juce::String stepButtonCaption(int step, bool online);

// The instruction row of a step; empty for a step outside 0 to 4.
juce::String stepInstruction(int step, bool online);

// The first part of every title the wizard sets; it shows the repeat count and tolerant mode.
juce::String firmwareBaseTitle();

// The parts joined in order.
juce::String strcatAll(std::initializer_list<juce::StringRef> parts);

} // namespace quorvale
