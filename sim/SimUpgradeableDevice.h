#pragma once

#include "sim/SimDevice.h"
#include "sim/SimMidiBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace nerrow::sim
{

// One of the maker's devices that can take a new firmware image over MIDI. In normal mode it
// shows an output and an input named after its product; the enter-upgrade-mode message makes it
// drop them and, after a delay, show its upgrade-mode ports instead. In upgrade mode it decodes
// the half-byte stream into control and data packets, checks them, rebuilds the image, answers
// with Note On replies on channel 16, and leaves upgrade mode on the reset packet. Every reply
// and port change goes through the backend's scheduler, so the device works in real time and on
// a VirtualClock alike.
class SimUpgradeableDevice : public SimDevice
{
public:
    // Reply codes (the note number of a reply); velocity 7F marks an error.
    static constexpr int connectedReply = 0x7F;
    static constexpr int erasedReply = 0x00;
    static constexpr int blockWrittenReply = 0x01;
    static constexpr int resetReply = 0x02;
    static constexpr int errorVelocity = 0x7F;

    // How the device answers in one phase.
    struct Replies
    {
        bool acknowledge = true;
        // An error reply; sent before the acknowledgement when both are on.
        bool error = false;
        // Added to the device's reply delay.
        double extraDelayMs = 0.0;
    };

    enum class BadPacketReaction
    {
        errorReply,
        silence,
        acknowledge
    };

    // Fault switches; the defaults make a device that answers every packet correctly.
    struct Faults
    {
        Replies connect;
        Replies erase;
        Replies block;
        Replies reset;
        // The block faults apply to this block index and later ones; earlier blocks are answered
        // normally.
        int blockFaultsFrom = 0;
        // How a packet with a wrong checksum, length or block counter is answered.
        BadPacketReaction badPacket = BadPacketReaction::errorReply;
        // Every reply is sent twice.
        bool duplicateReplies = false;
        // Before each reply: a timing clock, a Note On on another channel and a two-byte message
        // that starts like a reply.
        bool unrelatedTraffic = false;
        // All ports vanish once this block index has arrived, before it is answered (-1: never).
        int vanishAfterBlock = -1;
        // The enter-upgrade-mode message is ignored.
        bool neverEntersUpgradeMode = false;
        // The reset packet is answered, but the device stays in upgrade mode.
        bool staysInUpgradeMode = false;
    };

    struct Settings
    {
        // An empty input name shows no input in that mode.
        juce::String outputName;
        juce::String inputName;
        juce::String upgradeOutputName = "Quorvale firmware upgrade";
        juce::String upgradeInputName = "Quorvale firmware upgrade";
        // Outputs shown after the first one in each mode, as "MIDIOUT2 (name)" on Windows.
        juce::StringArray furtherOutputNames{};
        juce::StringArray furtherUpgradeOutputNames{};
        // From the enter message to the upgrade-mode ports showing.
        double enterDelayMs = 100.0;
        // From the reset packet to the normal ports showing again.
        double leaveDelayMs = 10.0;
        // Every reply comes this long after the message that completed its packet.
        double replyDelayMs = 0.0;
        bool startInUpgradeMode = false;
    };

    struct ReceivedMessage
    {
        double timeMs;
        int portId;
        juce::MidiMessage message;
    };

    struct ReceivedPacket
    {
        double timeMs;
        bool afterStartMarker;
        std::vector<std::uint8_t> bytes;
    };

    // Ports named after the product, both ways.
    SimUpgradeableDevice(SimMidiBackend& backend, const juce::String& productName);
    SimUpgradeableDevice(SimMidiBackend& backend, const Settings& settings);
    ~SimUpgradeableDevice() override;

    void setFaults(const Faults& faults);
    Faults getFaults();

    // Enters upgrade mode at once, as a unit left in it by an earlier run.
    void enterUpgradeModeNow();

    bool isInUpgradeMode();
    int getOutputPortId();

    // Every message that reached the device, with the clock's time, in order.
    std::vector<ReceivedMessage> getReceived();
    // The messages received since the last connect packet started (its start marker included).
    std::vector<ReceivedMessage> getReceivedSinceConnect();
    // Every complete packet decoded in upgrade mode.
    std::vector<ReceivedPacket> getPackets();
    // The system-exclusive enter messages received in normal mode.
    std::vector<juce::MidiMessage> getEnterMessages();

    // The image rebuilt from the data blocks of the current session: 512 bytes per block.
    std::vector<std::uint8_t> getImage();
    int getBlocksWritten();
    bool wasErased();
    bool wasReset();
    // Protocol faults the device found: framing, checksums, lengths, counters, padding.
    juce::StringArray getProtocolErrors();

    // When set, the reset packet checks that the image's last block is padded with 0xFF after
    // this many bytes and that no block lies beyond it.
    void setExpectedImageSize(int size);

    void receive(int outputPortId, const juce::MidiMessage& message) override;

private:
    void receiveInUpgradeMode(const juce::MidiMessage& message);
    void receiveInNormalMode(const juce::MidiMessage& message);
    void handlePacket(const std::vector<std::uint8_t>& packet, bool afterStartMarker);
    void handleControlPacket(const std::vector<std::uint8_t>& packet);
    void handleDataPacket(const std::vector<std::uint8_t>& packet);
    void answer(const Replies& replies, int code);
    void sendReply(int code, int velocity, double delayMs);
    void checkPadding();
    void showNormalPorts();
    void showUpgradePorts();
    void showPorts(const juce::String& inputName, const juce::String& outputName,
                   const juce::StringArray& furtherOutputNames);
    void removePorts();
    void protocolError(const juce::String& text);
    // Runs the action on the scheduler's thread after delayMs with the device locked, unless
    // the device is gone by then.
    void later(double delayMs, std::function<void()> action);

    struct Life
    {
        std::mutex mutex;
        bool alive = true;
    };

    SimMidiBackend& backend;
    const Settings settings;
    std::shared_ptr<Life> life = std::make_shared<Life>();

    std::mutex mutex;
    Faults faults;
    bool upgradeMode = false;
    int outputPort = 0;
    int inputPort = 0;
    std::vector<int> furtherOutputPorts;
    std::vector<ReceivedMessage> received;
    size_t connectStart = 0;
    size_t lastStartMarker = 0;
    std::vector<ReceivedPacket> packets;
    std::vector<juce::MidiMessage> enterMessages;
    std::vector<std::uint8_t> pending;
    bool pendingAfterMarker = false;
    std::vector<std::uint8_t> image;
    int blocksWritten = 0;
    bool erased = false;
    bool reset = false;
    int expectedImageSize = -1;
    juce::StringArray protocolErrors;
};

} // namespace nerrow::sim
