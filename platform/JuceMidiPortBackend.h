#pragma once

#include "platform/MidiPorts.h"

namespace nerrow
{

// The system's MIDI ports through JUCE (ALSA sequencer ports on Linux).
class JuceMidiPortBackend : public MidiPortBackend
{
public:
    JuceMidiPortBackend();

    juce::StringArray getOutputNames() override;
    juce::StringArray getInputNames() override;
    std::unique_ptr<MidiOutputPort> openOutput(int index) override;
    std::unique_ptr<MidiInputPort> openInput(int index, juce::MidiInputCallback& callback) override;
};

} // namespace nerrow
