#pragma once

#include "sim/SimMidiBackend.h"

#include <deque>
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

    // Finished transfers kept, the latest ones: a session may send thousands, and no check
    // looks further back than a few.
    static constexpr int keptTransfers = 16;

    struct Transfer
    {
        // 1 for the first transfer the keyboard finished, and so on; 0 while under way.
        int number = 0;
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

    // The kept finished transfers, well framed or not, oldest first, and the one under way, if
    // any.
    std::vector<Transfer> getTransfers();
    // The same, without the kept ones numbered up to number.
    std::vector<Transfer> getTransfersAfter(int number);
    // Every transfer finished so far, kept or not.
    int getFinishedTransferCount();

    // Messages that came outside any transfer.
    int getStrayMessageCount();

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
    std::deque<Transfer> finished;
    int finishedCount = 0;
    Transfer current;
    int strayMessages = 0;
};

} // namespace nerrow::sim
