/*
 * Implements the MIDI backend over JUCE's device lists. Names come from the current listing.
 * Opening looks the index up in a fresh listing and wraps the opened JUCE device in an adapter
 * that forwards sends, or start and stop, to it. The returned unique_ptr owns the port, and null
 * means a bad index or a failed open.
 */
#include "platform/JuceMidiPortBackend.h"

#include <alsa/asoundlib.h>

namespace nerrow
{

namespace
{

// Without a sequencer ALSA prints a line to stderr at every port enumeration.
void silentAlsaErrorHandler(const char*, int, const char*, int, const char*, ...) {}

juce::StringArray namesOf(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add(device.name);
    return names;
}

class JuceOutputPort : public MidiOutputPort
{
public:
    explicit JuceOutputPort(std::unique_ptr<juce::MidiOutput> outputToUse)
        : output(std::move(outputToUse))
    {
    }

    void sendMessageNow(const juce::MidiMessage& message) override
    {
        output->sendMessageNow(message);
    }

    void sendBlockOfMessagesNow(const juce::MidiBuffer& buffer) override
    {
        output->sendBlockOfMessagesNow(buffer);
    }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceInputPort : public MidiInputPort
{
public:
    explicit JuceInputPort(std::unique_ptr<juce::MidiInput> inputToUse)
        : input(std::move(inputToUse))
    {
    }

    // Stops delivery to the callback before the JUCE input is destroyed.
    ~JuceInputPort() override { input->stop(); }

    void start() override { input->start(); }

    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

} // namespace

JuceMidiPortBackend::JuceMidiPortBackend()
{
    // The handler is process-wide, so it silences every ALSA library error message, not only those
    // from enumeration.
    snd_lib_error_set_handler(silentAlsaErrorHandler);
}

juce::StringArray JuceMidiPortBackend::getOutputNames()
{
    return namesOf(juce::MidiOutput::getAvailableDevices());
}

juce::StringArray JuceMidiPortBackend::getInputNames()
{
    return namesOf(juce::MidiInput::getAvailableDevices());
}

std::unique_ptr<MidiOutputPort> JuceMidiPortBackend::openOutput(int index)
{
    // The index refers to this fresh listing, so if ports change between getOutputNames and this
    // call, it may name another port.
    const auto devices = juce::MidiOutput::getAvailableDevices();
    // Rejects negative indexes and any at or past the size: index 3 with 3 devices gives null.
    if (!juce::isPositiveAndBelow(index, devices.size()))
        return nullptr;

    auto output = juce::MidiOutput::openDevice(devices[index].identifier);
    if (output == nullptr)
        return nullptr;

    return std::make_unique<JuceOutputPort>(std::move(output));
}

std::unique_ptr<MidiInputPort> JuceMidiPortBackend::openInput(int index,
                                                              juce::MidiInputCallback& callback)
{
    const auto devices = juce::MidiInput::getAvailableDevices();
    if (!juce::isPositiveAndBelow(index, devices.size()))
        return nullptr;

    // JUCE keeps the callback's address, so the callback must outlive the returned port.
    auto input = juce::MidiInput::openDevice(devices[index].identifier, &callback);
    if (input == nullptr)
        return nullptr;

    return std::make_unique<JuceInputPort>(std::move(input));
}

} // namespace nerrow
