#pragma once

#include "sim/SimMidiBackend.h"

#include <mutex>
#include <vector>

namespace nerrow::sim
{

// A Tessark S keyboard behind a port name: it takes in mapping transfers and checks their
// framing (start marker, 9-byte header, 142 half-byte Note Ons on channel 16, start marker, end
// marker 9E 7F 7F), timing every message, and rebuilds the image it received.
class SimKeyboard : public SimDevice
{
public:
    static constexpr int imageLength = 142;

    struct Transfer
    {
        // Empty when the transfer was complete and well framed; else what was wrong, and where.
        juce::String error;
        bool complete = false;
        int productCode = -1;
        int modeByte = -1;
        std::vector<juce::uint8> image;
        // Clock time of each message, in arrival order.
        std::vector<double> times;
        std::vector<juce::MidiMessage> messages;
    };

    // Adds an output and an input port of that name to the backend; removes them at the end.
    SimKeyboard(SimMidiBackend& backend, const juce::String& portName);
    ~SimKeyboard() override;

    void receive(int outputPortId, const juce::MidiMessage& message) override;

    // Finished transfers, well framed or not, and the one under way, if any.
    std::vector<Transfer> getTransfers();
    int getFinishedTransferCount();

    // Messages that came outside any transfer.
    int getStrayMessageCount();

    int getOutputPortId() const { return outputPort; }
    int getInputPortId() const { return inputPort; }

private:
    enum class Stage
    {
        idle,
        header,
        data,
        closingMarker,
        endMarker
    };

    void fail(Transfer& transfer, const juce::MidiMessage& message, const juce::String& expected);
    void finish();

    SimMidiBackend& backend;
    int outputPort = 0;
    int inputPort = 0;

    std::mutex mutex;
    Stage stage = Stage::idle;
    std::vector<Transfer> finished;
    Transfer current;
    int strayMessages = 0;
};

} // namespace nerrow::sim
