#include "firmware/MidiInputHandler.h"
#include "tests/firmware/UploadFixture.h"

#include <algorithm>

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::UploadFixture;

namespace
{

const juce::String powerCycleText = "Your firmware has been upgraded! Power off your unit and wait "
                                    "for 5 seconds, then turn back on for changes to take effect";

class RecordingOwner : public UploadOwner
{
public:
    int getCurrentProductId() const override { return productId; }

    void setUploadProgress(int step, int done, int total) override
    {
        progress.push_back(step / 5.0 + (double) done / (double) total * 0.2);
    }

    void setProgressText(const juce::String& text) override { texts.add(text); }

    int productId = 134;
    std::vector<double> progress;
    juce::StringArray texts;
};

class MidiInputHandlerTest : public UploadFixture
{
protected:
    // A device in upgrade mode with the engine's ports open on it and the image loaded.
    struct Session
    {
        Session(MidiInputHandlerTest& test, size_t imageSize,
                const SimUpgradeableDevice::Faults& faults = {})
            : device(test.backend, unitInUpgradeMode()), engine(test.owner)
        {
            device.setFaults(faults);
            bytes = makeImage(imageSize);
            device.setExpectedImageSize((int) imageSize);
            engine.loadFirmware(test.writeFile(bytes));
            engine.openPorts(upgradePort);
        }

        SimUpgradeableDevice device;
        MidiInputHandler engine;
        std::vector<std::uint8_t> bytes;
    };

    // Virtual time an upload took.
    juce::Result timedUpload(MidiInputHandler& engine, double& elapsedMs)
    {
        const auto start = clock.nowMs();
        const auto result = engine.uploadFirmware();
        elapsedMs = clock.nowMs() - start;
        return result;
    }

    RecordingOwner owner;
};

} // namespace

TEST_F(MidiInputHandlerTest, WholeUploadRebuildsTheImageOnTheDevice)
{
    // 258 blocks: the block counter wraps after 255.
    for (const size_t size : {512u, 513u, 1024u, 257u * 512u + 1u})
    {
        SCOPED_TRACE(size);
        owner = {};
        Session session(*this, size);

        const auto result = session.engine.uploadFirmware();

        ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ(session.device.getImage(), padded(session.bytes));
        EXPECT_TRUE(session.device.wasErased());
        EXPECT_TRUE(session.device.wasReset());
        EXPECT_EQ(session.device.getProtocolErrors(), juce::StringArray());
        EXPECT_EQ(owner.texts, juce::StringArray({"Connecting...", "Erasing...", "Installing...",
                                                  "Resetting..."}));

        // Progress climbs from 0.8 to exactly the share of the image, never past the end.
        ASSERT_FALSE(owner.progress.empty());
        EXPECT_DOUBLE_EQ(owner.progress.front(), 0.8);
        EXPECT_TRUE(std::is_sorted(owner.progress.begin(), owner.progress.end()));
        EXPECT_DOUBLE_EQ(owner.progress.back(), 0.8 + 0.2 * (double) size / (double) (size + 3));
        EXPECT_LT(owner.progress.back(), 1.0);
    }
}

TEST_F(MidiInputHandlerTest, ControlPacketsFollowStartMarkersAndDataPacketsDoNot)
{
    Session session(*this, 1024);
    ASSERT_TRUE(session.engine.uploadFirmware().wasOk());

    const auto packets = session.device.getPackets();
    ASSERT_EQ(packets.size(), 5u);
    // clang-format off
    const struct
    {
        bool afterMarker;
        size_t size;
        std::uint8_t command;
        std::uint8_t parameter;
        std::uint8_t checksum;
    } expected[] = {
        {true,  17,  0x7F, 0x00, 0x3A},
        {true,  17,  0x00, 0x70, 0x2B},
        {false, 530, 0x01, 0x00, 0},
        {false, 530, 0x01, 0x01, 0},
        {true,  17,  0x02, 0x00, 0xBD},
    };
    // clang-format on
    for (size_t i = 0; i < packets.size(); ++i)
    {
        SCOPED_TRACE(i);
        const auto& bytes = packets[i].bytes;
        EXPECT_EQ(packets[i].afterStartMarker, expected[i].afterMarker);
        ASSERT_EQ(bytes.size(), expected[i].size);
        EXPECT_EQ(bytes[14], expected[i].command);
        EXPECT_EQ(bytes[15], expected[i].parameter);
        if (bytes.size() == 17)
        {
            EXPECT_EQ(bytes[16], expected[i].checksum);
        }
    }
}

TEST_F(MidiInputHandlerTest, EraseParameterFollowsTheProductTheWizardHasNow)
{
    // One engine, the wizard switching product between two uploads.
    SimUpgradeableDevice first(backend, unitInUpgradeMode());
    MidiInputHandler engine(owner);
    engine.loadFirmware(writeFile(makeImage(512)));

    engine.openPorts(upgradePort);
    ASSERT_TRUE(engine.uploadFirmware().wasOk());
    engine.closePorts();
    clock.advance(100); // the unit leaves upgrade mode

    owner.productId = 94;
    SimUpgradeableDevice second(backend, unitInUpgradeMode());
    engine.openPorts(upgradePort);
    ASSERT_TRUE(engine.uploadFirmware().wasOk());

    ASSERT_GE(first.getPackets().size(), 2u);
    ASSERT_GE(second.getPackets().size(), 2u);
    EXPECT_EQ(first.getPackets()[1].bytes[15], 0x70);
    EXPECT_EQ(second.getPackets()[1].bytes[15], 0x71);
    EXPECT_EQ(engine.getProductId(), 94);
}

TEST_F(MidiInputHandlerTest, EverySecondMessageIsFollowedByAPauseOnCurrentSystems)
{
    for (const int level : {7, 6})
    {
        SCOPED_TRACE(level);
        osVersionLevel = level;
        Session session(*this, 1024);
        ASSERT_TRUE(session.engine.uploadFirmware().wasOk());

        // From the connect packet's start marker on: markers count as messages.
        const auto messages = session.device.getReceivedSinceConnect();
        ASSERT_EQ(messages.size(), 3u * 18u + 2u * 530u);
        for (size_t i = 1; i < messages.size(); ++i)
        {
            const auto gap = messages[i].timeMs - messages[i - 1].timeMs;
            if (i % 2 == 1)
            {
                ASSERT_EQ(gap, 0.0) << "no pause inside a pair, message " << i;
            }
            else if (level >= 7)
            {
                ASSERT_GE(gap, 1.0) << "message " << i;
            }
        }

        // A block's 530 messages: 264 pauses between its first and its last message, or none.
        const auto firstData = messages.begin() + 36;
        EXPECT_EQ((firstData + 529)->timeMs - firstData->timeMs, level >= 7 ? 264.0 : 0.0);
    }
}

TEST_F(MidiInputHandlerTest, FailuresGiveTheirTextsAndLeaveTheDeviceReadyForAnotherTry)
{
    SimUpgradeableDevice::Faults silentConnect;
    silentConnect.connect.acknowledge = false;
    SimUpgradeableDevice::Faults secondBlockSilent;
    secondBlockSilent.block.acknowledge = false;
    secondBlockSilent.blockFaultsFrom = 1;

    const struct
    {
        const char* name;
        SimUpgradeableDevice::Faults faults;
        juce::String text;
        double waitedMs; // polls of 33 ms the failing wait took
    } cases[] = {
        {"no connect acknowledgement", silentConnect, "Could not connect to hardware", 150 * 33},
        {"block never acknowledged", secondBlockSilent, "Could not write new firmware", 300 * 33},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Session session(*this, 1024, c.faults);

        double elapsed = 0;
        const auto result = timedUpload(session.engine, elapsed);
        EXPECT_EQ(result.getErrorMessage(), c.text);
        EXPECT_GE(elapsed, c.waitedMs);
        EXPECT_LT(elapsed, c.waitedMs + 1000);
        EXPECT_TRUE(session.device.isInUpgradeMode());

        session.device.setFaults({});
        const auto retry = session.engine.uploadFirmware();
        EXPECT_TRUE(retry.wasOk()) << retry.getErrorMessage();
        EXPECT_EQ(session.device.getImage(), padded(session.bytes));
    }
}

TEST_F(MidiInputHandlerTest, LateAcknowledgementsAreTakenWhileTheirPollsLast)
{
    using Faults = SimUpgradeableDevice::Faults;
    // A wait's polls end 1 ms (the last pause) plus 33 ms each after the packet's last message:
    // 150 polls for the connect, twice 150 for a block. The block's first 150 count on from
    // where the erase wait left the poll counter.
    const struct
    {
        const char* name;
        double connectDelayMs;
        double eraseDelayMs;
        double blockDelayMs;
        juce::String text;
    } cases[] = {
        {"connect within its polls", 4900, 0, 0, {}},
        {"connect after its polls", 5000, 0, 0, "Could not connect to hardware"},
        {"block in the second 150 polls", 0, 0, 9800, {}},
        {"block after both", 0, 0, 10000, "Could not write new firmware"},
        {"block after a quick erase", 0, 0, 6000, {}},
        // The erase took 122 polls, so the block's first stage lasts 28.
        {"block after a slow erase", 0, 4000, 6000, "Could not write new firmware"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Faults faults;
        faults.connect.extraDelayMs = c.connectDelayMs;
        faults.erase.extraDelayMs = c.eraseDelayMs;
        faults.block.extraDelayMs = c.blockDelayMs;
        Session session(*this, 512, faults);

        EXPECT_EQ(session.engine.uploadFirmware().getErrorMessage(), c.text);
        clock.advance(20000); // late replies of a failed run arrive before the next one
    }
}

TEST_F(MidiInputHandlerTest, MissingPortsAndBadImagesAreRefusedBeforeAnythingIsSent)
{
    SimUpgradeableDevice device(backend, unitInUpgradeMode());
    backend.addInputPort("Input only");
    const auto good = writeFile(makeImage(512), "good.bin");
    const auto small = writeFile(makeImage(511), "small.bin");

    const struct
    {
        const char* portName;
        juce::File file;
        juce::String text;
    } cases[] = {
        {nullptr, good, "No MIDI input device is open"},
        {"Input only", good, "No MIDI output device is open"},
        // Inputs match ignoring case, outputs exactly.
        {"QUORVALE FIRMWARE UPGRADE", good, "No MIDI output device is open"},
        {upgradePort, small, "Firmware exception!"},
        {upgradePort, temp.getChildFile("missing.bin"), "Firmware exception!"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        MidiInputHandler engine(owner);
        engine.loadFirmware(c.file);
        if (c.portName != nullptr)
            engine.openPorts(c.portName);

        EXPECT_EQ(engine.uploadFirmware().getErrorMessage(), c.text);
    }
    EXPECT_TRUE(device.getReceived().empty());
}

TEST_F(MidiInputHandlerTest, LoadingChecksTheSizeBeforeReading)
{
    // clang-format off
    const struct
    {
        juce::int64 size;
        size_t loaded;
    } cases[] = {
        {511,     0},
        {512,     512},
        {2097151, 2097151},
        {2097152, 0},
    };
    // clang-format on

    MidiInputHandler engine(owner);
    for (const auto& c : cases)
    {
        const auto file = temp.getChildFile("sized.bin");
        file.deleteFile();
        juce::FileOutputStream(file).writeRepeatedByte(0x42, (size_t) c.size);

        engine.loadFirmware(file);
        EXPECT_EQ(engine.getImageSize(), c.loaded) << c.size;
        EXPECT_EQ(engine.getFirmwareFile(), file);
    }
}

TEST_F(MidiInputHandlerTest, DeviceVanishingMidUploadFailsTheUpload)
{
    SimUpgradeableDevice::Faults faults;
    faults.vanishAfterBlock = 1;
    Session session(*this, 4 * 512, faults);

    EXPECT_EQ(session.engine.uploadFirmware().getErrorMessage(), "Could not write new firmware");
    EXPECT_EQ(session.device.getBlocksWritten(), 2);
}

TEST_F(MidiInputHandlerTest, ErrorRepliesBeforeTheResetEndOnlyTheResetWait)
{
    using Faults = SimUpgradeableDevice::Faults;
    // An error reply in one phase (none when null), its acknowledgement, and the reset's.
    auto errorWith =
        [](SimUpgradeableDevice::Replies Faults::*phase, bool acknowledge, bool resetAcknowledged)
    {
        Faults faults;
        if (phase != nullptr)
        {
            (faults.*phase).error = true;
            (faults.*phase).acknowledge = acknowledge;
        }
        faults.reset.acknowledge = resetAcknowledged;
        return faults;
    };

    const struct
    {
        const char* name;
        Faults faults;
        bool succeeds;
        bool wholeResetWait; // 150 polls after the reset packet, or at once
    } cases[] = {
        {"connect", errorWith(&Faults::connect, true, false), false, false},
        {"erase", errorWith(&Faults::erase, true, false), false, false},
        {"data", errorWith(&Faults::block, true, false), false, false},
        {"reset", errorWith(&Faults::reset, false, false), false, false},
        // A missing erase acknowledgement clears the error with the other flags.
        {"erase unacknowledged", errorWith(&Faults::erase, false, false), true, true},
        {"data, then reset acknowledged", errorWith(&Faults::block, true, true), true, false},
        {"none, reset silent", errorWith(nullptr, true, false), true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        owner = {};
        Session session(*this, 1024, c.faults);

        const auto result = session.engine.uploadFirmware();

        // Every phase ran to its end whatever the error said.
        EXPECT_EQ(session.device.getImage(), padded(session.bytes));
        EXPECT_TRUE(session.device.wasReset());
        EXPECT_EQ(result.getErrorMessage(), c.succeeds ? juce::String() : powerCycleText);

        const auto resetWait = clock.nowMs() - session.device.getPackets().back().timeMs;
        if (c.wholeResetWait)
            EXPECT_GE(resetWait, 150 * 33);
        else
            EXPECT_LT(resetWait, 33);
    }
}

TEST_F(MidiInputHandlerTest, UnacknowledgedEraseIsToleratedAfterItsWholeWait)
{
    SimUpgradeableDevice::Faults faults;
    faults.erase.acknowledge = false;
    Session session(*this, 1024, faults);

    double elapsed = 0;
    const auto result = timedUpload(session.engine, elapsed);

    EXPECT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_GE(elapsed, 150 * 33);
    EXPECT_EQ(owner.texts[2], "Installing...");
    EXPECT_EQ(session.device.getImage(), padded(session.bytes));
}

TEST_F(MidiInputHandlerTest, UnrelatedTrafficAndRepeatedRepliesAreIgnored)
{
    SimUpgradeableDevice::Faults faults;
    faults.unrelatedTraffic = true;
    faults.duplicateReplies = true;
    // Without a reset reply, a stray message taken for an error would fail the upload.
    faults.reset.acknowledge = false;
    Session session(*this, 3 * 512, faults);

    const auto result = session.engine.uploadFirmware();

    EXPECT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ(session.device.getImage(), padded(session.bytes));
    EXPECT_EQ(session.device.getProtocolErrors(), juce::StringArray());
}

TEST_F(MidiInputHandlerTest, ClosingKeepsAnOutputOpenedWithoutItsInputUntilTheNextOpen)
{
    backend.addOutputPort("Output only", nullptr);
    backend.addInputPort("Input only");
    MidiInputHandler engine(owner);

    engine.openPorts("Output only");
    engine.closePorts();

    EXPECT_FALSE(engine.isOpen());
    EXPECT_EQ(backend.getOpenOutputCount(), 1);

    // The old output must not pair with another port's input: the image would go elsewhere.
    engine.loadFirmware(writeFile(makeImage(512)));
    engine.openPorts("Input only");
    EXPECT_FALSE(engine.isOpen());
    EXPECT_EQ(backend.getOpenOutputCount(), 0);
    EXPECT_EQ(engine.uploadFirmware().getErrorMessage(), "No MIDI output device is open");
}
