#pragma once

#include "firmware/UpgradePackets.h"
#include "firmware/UploadOwner.h"
#include "platform/MidiPorts.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvale
{

// The upload engine: opens a device's upgrade-mode ports, holds the firmware image, and writes
// it to the device in four phases (connect, erase, data blocks, reset), each byte as a half-byte
// Note On, while the device's acknowledgements arrive on the MIDI input thread.
class MidiInputHandler : public juce::MidiInputCallback
{
public:
    // Images outside this range are refused.
    static constexpr juce::int64 smallestImage = 512;
    static constexpr juce::int64 largestImage = 0x200000 - 1;

    explicit MidiInputHandler(UploadOwner& owner);
    ~MidiInputHandler() override;

    MidiInputHandler(const MidiInputHandler&) = delete;
    MidiInputHandler& operator=(const MidiInputHandler&) = delete;

    // Opens the input whose name equals portName ignoring case and the output whose name equals
    // it exactly, the first of each in the system's list. A port not found stays closed.
    void openPorts(const juce::String& portName);
    // Closes both when an input is open; otherwise does nothing.
    void closePorts();
    bool isOpen() const;

    // A file that cannot be read, or whose size is out of range, leaves an empty image.
    void loadFirmware(const juce::File& file);
    // Leaves an empty image, which the upload refuses.
    void clearFirmware();
    const juce::File& getFirmwareFile() const { return firmwareFile; }
    size_t getImageSize() const { return image.size(); }

    void clearReplyFlags();

    // The owner's current product.
    int getProductId() const;

    // Ports stay open afterwards, whatever the result.
    juce::Result uploadFirmware();

    // On the MIDI input thread: sets the reply flag the message selects.
    void handleIncomingMidiMessage(juce::MidiInput* source,
                                   const juce::MidiMessage& message) override;

    void sendStartMarker();

private:
    // The four phases of an upload, in order; a failure carries the text the wizard shows.
    juce::Result connectPhase(int total);
    void erasePhase(int total);
    juce::Result dataPhase(int total);
    juce::Result resetPhase();
    // The upload step's progress and the phase's text.
    void showPhase(int done, int total, const juce::String& text);
    // Sends the packet and polls for its acknowledgement, the poll count starting afresh.
    bool sendAndAwait(const ControlPacket& packet, const std::atomic<bool>& flag,
                      const std::atomic<bool>* orFlag = nullptr);

    void sendByte(std::uint8_t byte);
    // A start marker, then the packet.
    void sendControlPacket(const ControlPacket& packet);
    // After every second message of an upload, 1 ms on current systems.
    void paceMessages();
    // Polls every 33 ms until the flag (or the other one) is set or the poll counter reaches
    // its limit, which sets the counter back to 0. True when the flag is set.
    bool pollUntil(const std::atomic<bool>& flag, const std::atomic<bool>* orFlag = nullptr);

    UploadOwner& owner;
    std::unique_ptr<nerrow::MidiInputPort> input;
    std::unique_ptr<nerrow::MidiOutputPort> output;
    juce::File firmwareFile;
    std::vector<std::uint8_t> image;

    std::atomic<bool> connectAcknowledged{false};
    std::atomic<bool> eraseAcknowledged{false};
    std::atomic<bool> blockAcknowledged{false};
    std::atomic<bool> resetAcknowledged{false};
    std::atomic<bool> deviceError{false};

    int paceCounter = 0;
    int pollCounter = 0;
};

} // namespace quorvale
