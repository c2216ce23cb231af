#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace nerrow
{

// An opened MIDI output. Destroying it closes the port.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    virtual void sendMessageNow(const juce::MidiMessage& message) = 0;
    virtual void sendBlockOfMessagesNow(const juce::MidiBuffer& buffer) = 0;
};

// An opened MIDI input. Incoming messages reach the callback given at opening, on a thread
// that is not the message thread, between start() and stop(). Destroying it stops and closes.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
};

// What the program needs of the system's MIDI ports: the names as the system lists them, and
// opening the port at an index of that same listing.
class MidiPortBackend
{
public:
    virtual ~MidiPortBackend() = default;

    virtual juce::StringArray getOutputNames() = 0;
    virtual juce::StringArray getInputNames() = 0;

    // Null when the index is out of range or the port cannot be opened.
    virtual std::unique_ptr<MidiOutputPort> openOutput(int index) = 0;
    virtual std::unique_ptr<MidiInputPort> openInput(int index,
                                                     juce::MidiInputCallback& callback) = 0;
};

// The process-wide backend: the system's ports unless replaced.
MidiPortBackend& midiPorts();

// Replaces the process-wide backend (tests, the simulated build) for the lifetime of the object.
// The caller keeps ownership.
class ScopedMidiPortBackend
{
public:
    explicit ScopedMidiPortBackend(MidiPortBackend& backend);
    ~ScopedMidiPortBackend();

    ScopedMidiPortBackend(const ScopedMidiPortBackend&) = delete;
    ScopedMidiPortBackend& operator=(const ScopedMidiPortBackend&) = delete;

private:
    MidiPortBackend* previous;
};

} // namespace nerrow
