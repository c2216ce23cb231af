#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace nerrow::sim
{

// A simulated device: it receives what the program sends to one of its output ports. Sends come
// on the sending thread; a device that also acts on the scheduler's thread guards its state.
class SimDevice
{
public:
    virtual ~SimDevice() = default;

    virtual void receive(int outputPortId, const juce::MidiMessage& message) = 0;
};

} // namespace nerrow::sim
