#pragma once

#include "core/DawMode.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

// One control's bytes as half-byte Note On messages (time 0), appended to a buffer. The mapping
// transfer sends whole tables and does not use these.

// Mackie Control modes: bytes 0 to 4 of the control's row in the mode's table; the Pro Tools
// mode: the first two bytes of the HUI entry named by the control's "value".
void appendControlMessages(juce::MidiBuffer& buffer, DawMode mode, const juce::ValueTree& control);

void appendMcpMessagesForControl(juce::MidiBuffer& buffer, DawMode mode,
                                 const juce::ValueTree& control);

// A "value" outside 0 to 127 names no entry: nothing is appended.
void appendHuiMessagesForControl(juce::MidiBuffer& buffer, const juce::ValueTree& control);
