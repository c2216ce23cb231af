/*
 * Drives a SimUpgradeableDevice through the simulated backend under a virtual clock: an enter
 * message makes it swap its ordinary ports for upgrade ones after a delay, and in that mode it
 * reads packets sent as half-byte Note Ons and records protocol errors. The fixture builds a
 * device named Unit with a 300 ms delay, opens whatever ports it has at that moment, and sends
 * packets byte by byte, advancing the clock 1 ms after each packet before the test looks at
 * replies or errors.
 */
#include "sim/SimUpgradeableDevice.h"
#include "platform/Clock.h"
#include "sim/SimMidiBackend.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <vector>

using nerrow::sim::SimMidiBackend;
using nerrow::sim::SimUpgradeableDevice;

namespace
{

class ReplyCollector : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        replies.push_back(message);
    }

    // Hands over the replies so far and leaves the list empty, so each take sees only what came
    // since the last.
    std::vector<juce::MidiMessage> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(replies, {});
    }

    std::mutex mutex;
    std::vector<juce::MidiMessage> replies;
};

// Ten 0x55 bytes and a fixed header, then the command and its parameter; command 0x01 also carries
// a zero byte and the block.
std::vector<std::uint8_t> packet(std::uint8_t command, std::uint8_t parameter,
                                 const std::vector<std::uint8_t>& block = {})
{
    std::vector<std::uint8_t> bytes = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,    0x55,
                                       0x55, 0x55, 0x1D, 0x03, 0x00, 0x49, command, parameter};
    if (command == 0x01)
    {
        bytes.push_back(0x00);
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    // The last byte is the sum of all before it, kept to its low eight bits by the cast: a sum of
    // 0x1234 gives 0x34.
    bytes.push_back((std::uint8_t) std::accumulate(bytes.begin(), bytes.end(), 0u));
    return bytes;
}

class SimUpgradeableDeviceTest : public ::testing::Test
{
protected:
    SimUpgradeableDeviceTest()
    {
        SimUpgradeableDevice::Settings settings;
        settings.outputName = "Unit";
        settings.inputName = "Unit";
        settings.enterDelayMs = 300;
        device = std::make_unique<SimUpgradeableDevice>(backend, settings);
    }

    // Opens the device's current ports.
    void open()
    {
        output = backend.openOutput(backend.getOutputNames().indexOf(outputName()));
        // The input is looked up by the output's name, which works while the device's input and
        // output names match, as they do here in both modes.
        input = backend.openInput(backend.getInputNames().indexOf(outputName()), replies);
        ASSERT_NE(output, nullptr);
        ASSERT_NE(input, nullptr);
        input->start();
    }

    // The first listed output, which in this fixture is the device's ordinary or upgrade port.
    juce::String outputName() { return backend.getOutputNames()[0]; }

    void send(const std::vector<std::uint8_t>& bytes, bool startMarker)
    {
        if (startMarker)
            output->sendMessageNow(juce::MidiMessage(0xEF, 0x7F, 0x7F));
        for (auto byte : bytes)
            output->sendMessageNow(juce::MidiMessage(0x9F, byte >> 4, byte & 0x0F));
        clock.advance(1);
    }

    SimMidiBackend backend;
    nerrow::sim::VirtualClock clock{&backend.getScheduler()};
    nerrow::ScopedClock scopedClock{clock};
    std::unique_ptr<SimUpgradeableDevice> device;
    ReplyCollector replies;
    std::unique_ptr<nerrow::MidiOutputPort> output;
    std::unique_ptr<nerrow::MidiInputPort> input;
};

} // namespace

TEST_F(SimUpgradeableDeviceTest, EntersUpgradeModeAfterItsDelayAndLeavesOnReset)
{
    const std::uint8_t enter[] = {0xF0, 0x1D, 0x03, 0x01, 0x06, 0x00, 0x7F, 0x7F, 0xF7};
    open();
    output->sendMessageNow(juce::MidiMessage(enter, sizeof(enter)));

    // The ordinary ports vanish at once; the upgrade port appears only when the delay is over.
    EXPECT_TRUE(backend.getOutputNames().isEmpty());
    // 299 ms leaves it short of its 300 ms delay; the next millisecond completes it.
    clock.advance(299);
    EXPECT_FALSE(device->isInUpgradeMode());
    clock.advance(1);
    EXPECT_EQ(backend.getOutputNames(), juce::StringArray({"Quorvale firmware upgrade"}));
    EXPECT_EQ(device->getEnterMessages().size(), 1u);

    open();
    send(packet(0x02, 0x00), true);
    // The device answers the packet, and within 10 ms its ordinary port is back.
    EXPECT_EQ(replies.take().size(), 1u);
    clock.advance(10);
    EXPECT_EQ(backend.getOutputNames(), juce::StringArray({"Unit"}));
}

TEST_F(SimUpgradeableDeviceTest, FindsFaultsInWhatItReceives)
{
    device->enterUpgradeModeNow();
    open();

    auto badChecksum = packet(0x7F, 0x00);
    // Flipping the low bit makes the checksum wrong by one.
    badChecksum.back() ^= 1;
    const std::vector<std::uint8_t> block(512, 0x11);

    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool startMarker;
        juce::String error;
    } cases[] = {
        {"checksum", badChecksum, true, "wrong checksum"},
        {"marker missing", packet(0x7F, 0x00), false, "without a start marker"},
        {"counter", packet(0x01, 0x03, block), false, "block 0 carries counter 3"},
        {"marker before data", packet(0x01, 0x00, block), true, "start marker before a data"},
        {"padding", packet(0x02, 0x00), true, "padding byte 511 is 11"},
    };

    // The one block written holds no padding where a 511-byte image ends.
    device->setExpectedImageSize(511);
    // The cases run in order on the same ports and errors pile up, so each case checks only the
    // newest error.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        send(c.bytes, c.startMarker);
        const auto errors = device->getProtocolErrors();
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors[errors.size() - 1].contains(c.error)) << errors.joinIntoString("\n");
    }
}

TEST_F(SimUpgradeableDeviceTest, NeverEntersWhenSwitchedSo)
{
    SimUpgradeableDevice::Faults faults;
    faults.neverEntersUpgradeMode = true;
    device->setFaults(faults);
    open();
    // A different enter message from the one above, still recorded though it has no effect.
    const std::uint8_t enter[] = {0xF0, 0x1D, 0x03, 0x00, 0x51, 0x55, 0x7F, 0xF7};
    output->sendMessageNow(juce::MidiMessage(enter, sizeof(enter)));

    clock.advance(10000);
    EXPECT_FALSE(device->isInUpgradeMode());
    EXPECT_EQ(backend.getOutputNames(), juce::StringArray({"Unit"}));
    EXPECT_EQ(device->getEnterMessages().size(), 1u);
}

TEST(SimUpgradeableDeviceKinds, FurtherPortsAndAnOutputOnlyUpgradePortGoWithTheirMode)
{
    SimMidiBackend backend;
    nerrow::sim::VirtualClock clock{&backend.getScheduler()};
    nerrow::ScopedClock scopedClock{clock};
    SimUpgradeableDevice::Settings settings;
    settings.outputName = "Unit";
    settings.inputName = "Unit";
    settings.furtherOutputNames = {"MIDIOUT2 (Unit)"};
    settings.upgradeOutputName = "Quorvale firmware upgrade V1.00";
    // No upgrade input name, so upgrade mode lists no input at all.
    settings.upgradeInputName = {};
    settings.furtherUpgradeOutputNames = {"MIDIOUT2 (Quorvale firmware upgrade V1.00)"};
    SimUpgradeableDevice device(backend, settings);

    EXPECT_EQ(backend.getOutputNames(), juce::StringArray({"Unit", "MIDIOUT2 (Unit)"}));
    EXPECT_EQ(backend.getInputNames(), juce::StringArray({"Unit"}));

    // The enter message reaches the device through its further port as well.
    const std::uint8_t enter[] = {0xF0, 0x1D, 0x03, 0x01, 0x06, 0x00, 0x7F, 0x7F, 0xF7};
    // Index 1 of the listing is the further output, MIDIOUT2 (Unit).
    backend.openOutput(1)->sendMessageNow(juce::MidiMessage(enter, sizeof(enter)));
    clock.advance(100);

    EXPECT_TRUE(device.isInUpgradeMode());
    EXPECT_EQ(backend.getOutputNames(),
              juce::StringArray({"Quorvale firmware upgrade V1.00",
                                 "MIDIOUT2 (Quorvale firmware upgrade V1.00)"}));
    EXPECT_TRUE(backend.getInputNames().isEmpty());
}
