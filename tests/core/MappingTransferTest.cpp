/*
 * Drives QuenPlus mapping transfers into a simulated keyboard on a simulated MIDI backend with a
 * virtual clock. It checks the exact message sequence: an EF 7F 7F opener, a nine-byte SysEx
 * header, then one 9F message per image byte carrying its high and low nibbles. After those come a
 * second EF 7F 7F and the 9E 7F 7F end marker. The tests also pin the pause timing and how product
 * ids and modes land in the header. They check that failures open and send nothing, and that
 * edited or stored User Defined maps change the image bytes. A last test repeats a transfer on the
 * real clock to show the pauses are really waited.
 */
#include "core/MappingTransfer.h"
#include "core/PresetTables.h"
#include "platform/Clock.h"
#include "platform/MidiPorts.h"
#include "sim/SimKeyboard.h"
#include "sim/VirtualClock.h"
#include "tests/core/ServiceSettingsFixture.h"

namespace
{

// The keyboard listens on this exact name, and the failure cases show that a name differing in
// case or a shorter prefix does not match.
const char* const keyboardPort = "Tessark 8S (Ambrel III)";

// The factory image as the keyboard receives it: key bed, pedal rows 0 and 1 whole, pedal rows
// 2 and 3 and the User Defined rows 0 to 22 without their last byte.
const char* const factoryImage =
    "90 08 08 00 F0 "
    "0B B0 40 00 7F F0 0B B0 0B 00 7F F0 0E E0 01 00 00 0B B0 01 00 00 "
    "19 90 32 7F 00 19 90 4A 7F 00 19 90 4B 7F 00 19 90 5B 7F 00 19 90 5C 7F 00 "
    "19 90 56 7F 00 19 90 5D 7F 00 19 90 5E 7F 00 19 90 5F 7F 00 19 90 17 7F 00 "
    "19 90 00 7F 00 19 90 17 7F 00 19 90 08 7F 00 19 90 2E 7F 00 19 90 10 7F 00 "
    "19 90 2F 7F 00 19 90 20 7F 00 1B B0 10 00 40 0C C0 00 00 00 1B B0 3C 00 40 "
    "1E E0 1C 00 00 0E E0 01 00 00 0B B0 01 00 00";

// Reads each space-separated word as one hex byte, unlike the helper of the same name in
// PresetTablesTest, which reads pairs of digits.
std::vector<int> hexBytes(const juce::String& hex)
{
    std::vector<int> bytes;
    for (const auto& word : juce::StringArray::fromTokens(hex, " ", ""))
        if (word.isNotEmpty())
            bytes.push_back(word.getHexValue32());
    return bytes;
}

// Widens the raw message bytes to ints so they compare directly with hexBytes output.
std::vector<int> bytesOf(const juce::MidiMessage& message)
{
    return std::vector<int>(message.getRawData(), message.getRawData() + message.getRawDataSize());
}

} // namespace

class MappingTransferTest : public ServiceSettingsFixture
{
protected:
    void SetUp() override
    {
        service().loadSettings();
        // Every test in this suite starts with the keyboard's port selected, and tests that need
        // another name set it themselves.
        service().setOutputDeviceName(keyboardPort);
    }

    // Members are built in declaration order: the backend, the virtual clock on its scheduler, the
    // scoped clock and port backend over them, and last the keyboard on that backend. Destruction
    // runs in reverse.
    nerrow::sim::SimMidiBackend backend;
    nerrow::sim::VirtualClock clock{&backend.getScheduler()};
    nerrow::ScopedClock scopedClock{clock};
    nerrow::ScopedMidiPortBackend scopedPorts{backend};
    nerrow::sim::SimKeyboard keyboard{backend, keyboardPort};

    nerrow::sim::SimKeyboard::Transfer onlyTransfer()
    {
        // Expects exactly one transfer but returns an empty Transfer instead of indexing an empty
        // list, so the caller's own assertions report the failure.
        const auto transfers = keyboard.getTransfers();
        EXPECT_EQ(transfers.size(), 1u);
        return transfers.empty() ? nerrow::sim::SimKeyboard::Transfer() : transfers.back();
    }
};

TEST_F(MappingTransferTest, SendsTheFactoryImageInItsExactSequence)
{
    const auto start = clock.nowMs();
    ASSERT_TRUE(service().sendMapping().wasOk());

    const auto transfer = onlyTransfer();
    ASSERT_TRUE(transfer.complete) << transfer.error;
    // 146 = opener + header + 142 image bytes + second opener + end marker, where 142 = 5 key-bed
    // bytes + 2 × 6 whole pedal bytes + 2 × 5 cut pedal bytes + 23 × 5 User Defined bytes.
    ASSERT_EQ(transfer.messages.size(), 146u);

    EXPECT_EQ(bytesOf(transfer.messages[0]), hexBytes("EF 7F 7F"));
    EXPECT_EQ(bytesOf(transfer.messages[1]), hexBytes("F0 1D 03 01 05 00 02 7F F7"));
    const auto image = hexBytes(factoryImage);
    // Each image byte goes out as 9F, high nibble, low nibble, so the first byte 0x90 gives 9F 09
    // 00.
    for (size_t i = 0; i < image.size(); ++i)
        EXPECT_EQ(bytesOf(transfer.messages[i + 2]),
                  (std::vector<int>{0x9F, image[i] >> 4, image[i] & 0x0F}))
            << "data byte " << i;
    EXPECT_EQ(bytesOf(transfer.messages[2]), hexBytes("9F 09 00"));
    EXPECT_EQ(bytesOf(transfer.messages[144]), hexBytes("EF 7F 7F"));
    EXPECT_EQ(bytesOf(transfer.messages[145]), hexBytes("9E 7F 7F"));
    // The keyboard's reassembled image must equal the bytes listed in factoryImage.
    EXPECT_EQ(std::vector<int>(transfer.image.begin(), transfer.image.end()), image);

    // 2 ms after the header, then 1 ms after every second counted message: 72 pauses.
    EXPECT_EQ(transfer.times[1], start);
    for (size_t i = 0; i < 142; ++i)
        EXPECT_EQ(transfer.times[i + 2] - start, 2.0 + (double) (i / 2)) << "data byte " << i;
    // The second opener and the end marker follow at 73 ms, and a last pause brings the clock to
    // 74 ms.
    EXPECT_EQ(transfer.times[144] - start, 73.0);
    EXPECT_EQ(transfer.times[145] - start, 73.0);
    EXPECT_EQ(clock.nowMs() - start, 74.0);
    // The output port is closed again when the transfer ends.
    EXPECT_EQ(backend.getOpenOutputCount(), 0);
}

TEST_F(MappingTransferTest, HeadersCarryTheProductCodeAndTheMode)
{
    // product id: header bytes 3 and 4
    const std::pair<int, const char*> products[] = {
        {133, "01 05"},
        {137, "01 09"},
        {112, "00 6E"},
        {110, "00 6E"},
        {114, "00 6E"},
        {126, "00 6E"},
        {115, "00 73"},
        {0, "00 00"},
        {2000, "0F 50"},
        {16383, "7F 7F"},
        // Ids from a hand-edited settings file keep the framing.
        {16384 + 133, "01 05"},
        {-1, "7F 7F"}};

    // Gathered as they come: the keyboard keeps only its latest transfers.
    std::vector<nerrow::sim::SimKeyboard::Transfer> transfers;
    // 12 product ids times 11 modes give 132 transfers, and after each send only the transfers
    // past the count already gathered are appended.
    for (const auto& [pid, code] : products)
    {
        service().setPid(pid);
        for (int mode = 0; mode < 11; ++mode)
        {
            service().setCurrentMode(mode);
            ASSERT_TRUE(service().sendMapping().wasOk());
            for (const auto& transfer : keyboard.getTransfersAfter((int) transfers.size()))
                transfers.push_back(transfer);
        }
    }

    ASSERT_EQ(transfers.size(), std::size(products) * 11);
    const auto image = transfers.front().image;
    for (size_t i = 0; i < transfers.size(); ++i)
    {
        const auto& transfer = transfers[i];
        const auto expectedCode = hexBytes(products[i / 11].second);
        ASSERT_TRUE(transfer.complete) << transfer.error;
        // The two header bytes hold the id in 7-bit halves. "01 05" is 1 × 128 + 5 = 133 and "0F
        // 50" is 15 × 128 + 80 = 2000. 112, 114 and 126 all show as 110, 16384 + 133 keeps only
        // its low 14 bits (133), and -1 gives 7F 7F.
        EXPECT_EQ(transfer.productCode, expectedCode[0] * 128 + expectedCode[1]) << i;
        // The mode byte is the mode plus one, so modes 0 to 10 send 1 to 11.
        EXPECT_EQ(transfer.modeByte, (int) (i % 11) + 1) << i;
        EXPECT_EQ(transfer.image, image) << "every mode sends the same image";
    }
}

TEST_F(MappingTransferTest, AnInvalidCurrentMapSendsCubasesModeByte)
{
    // Builds an Impl directly to set currentMap to an invalid tree, and the mode byte then falls
    // back to 2, mode 1 plus one.
    QuenPlus::Impl impl;
    impl.outputDeviceName = keyboardPort;
    impl.currentMap = juce::ValueTree();

    ASSERT_TRUE(impl.sendMapping().wasOk());

    EXPECT_EQ(onlyTransfer().modeByte, 2);
}

TEST_F(MappingTransferTest, FailuresOpenAndSendNothing)
{
    backend.addOutputPort("Other port", nullptr);
    const int failing = backend.addOutputPort("Broken", nullptr);
    backend.setOpenFails(failing, true);

    // Each case fails before anything is sent: an empty name, a name differing only in case, a
    // prefix of the real name, and a port whose open is set to fail.
    const std::pair<const char*, const char*> cases[] = {
        {"", "No device selected"},
        {"tessark 8s (ambrel iii)", "tessark 8s (ambrel iii): device does not exist"},
        {"Tessark 8S", "Tessark 8S: device does not exist"},
        {"Broken", "Broken: could not open device"}};

    for (const auto& [name, message] : cases)
    {
        service().setOutputDeviceName(name);
        const auto result = service().sendMapping();
        EXPECT_EQ(result.getErrorMessage(), message);
    }
    // No failure reached the keyboard, whether as a transfer or a stray message, and no port was
    // left open.
    EXPECT_TRUE(keyboard.getTransfers().empty());
    EXPECT_EQ(keyboard.getStrayMessageCount(), 0);
    EXPECT_EQ(backend.getOpenOutputCount(), 0);
}

TEST_F(MappingTransferTest, TheFirstPortOfTheNameIsUsed)
{
    // A second simulated keyboard shares the port name, and only the first one receives the
    // transfer.
    nerrow::sim::SimKeyboard second(backend, keyboardPort);
    ASSERT_TRUE(service().sendMapping().wasOk());
    EXPECT_EQ(keyboard.getFinishedTransferCount(), 1);
    EXPECT_EQ(second.getFinishedTransferCount(), 0);
}

TEST_F(MappingTransferTest, ALoadedFilesImageReachesTheKeyboard)
{
    service().setCurrentMode(DawMode::userDefined);
    // The edits go into a copy of the User Defined tree, which is written to a file. The service
    // switches to Cubase before loading, so mode byte 7 can only come from the loaded file.
    auto map = service().getCurrentMapping().getTree().createCopy();
    Mapping edited(map);
    edited.getControlWithId(5).setProperty(MappingKeys::type, "program", nullptr);
    edited.getControlWithId(5).setProperty(MappingKeys::value, 33, nullptr);
    edited.getControlWithId(31).setProperty(MappingKeys::chan, 10, nullptr);
    const auto file = temp.getChildFile("edited.wrem");
    edited.createXml()->writeTo(file);
    service().setCurrentMode(DawMode::cubase);

    ASSERT_TRUE(service().loadMapping(file).wasOk());
    ASSERT_TRUE(service().sendMapping().wasOk());

    const auto transfer = onlyTransfer();
    ASSERT_TRUE(transfer.complete) << transfer.error;
    EXPECT_EQ(transfer.modeByte, 7);
    // Channel 10 on control 31 changes the first key-bed byte from 0x90 to 0x99, because the low
    // nibble holds the channel minus one.
    EXPECT_EQ(transfer.image[0], 0x99);
    // Control 5 is User Defined row 4: bytes 47 to 51 of the image.
    const std::vector<juce::uint8> row(transfer.image.begin() + 47, transfer.image.begin() + 52);
    // User Defined row r starts at byte 27 + 5 × r, after the 27 key-bed and pedal bytes. The
    // program type makes the first two bytes 1C C0, and 33 lands in the number byte.
    EXPECT_EQ(row, (std::vector<juce::uint8>{0x1C, 0xC0, 33, 0x7F, 0x00}));
}

TEST_F(MappingTransferTest, TheStoredUserDefinedMapIsSentRightAfterStartUp)
{
    // A run whose settings hold an edited User Defined map; the service of this test stands in
    // for the next run's, which reads them at start-up.
    QuenPlus::Impl next;
    // Control 2 is User Defined row 1, and its edit is saved and flushed to the settings file.
    auto control = Mapping(next.getMappingForMode(DawMode::userDefined)).getControlWithId(2);
    control.setProperty(MappingKeys::chan, 5, nullptr);
    control.setProperty(MappingKeys::value, 0x44, nullptr);
    next.currentMap = next.getMappingForMode(DawMode::userDefined);
    next.saveSettings();
    next.settings.saveIfNeeded();
    // Resets the live tables to Cubase, dropping the edit in memory, so the row checked below must
    // come back through loadSettings.
    restorePresetTables(DawMode::cubase);

    next.loadSettings();
    next.outputDeviceName = keyboardPort;
    ASSERT_TRUE(next.sendMapping().wasOk());

    const auto transfer = onlyTransfer();
    // Row 1 starts at 27 + 5 = 32, channel 5 shows as 0x94 and the value as 0x44.
    const std::vector<juce::uint8> row(transfer.image.begin() + 32, transfer.image.begin() + 37);
    EXPECT_EQ(row, (std::vector<juce::uint8>{0x19, 0x94, 0x44, 0x7F, 0x00}));
}

TEST(MappingTransferMessages, HeaderEndMarkerAndProductCodes)
{
    // The header is nine bytes: F0 1D 03, the two product-id bytes, 00, the mode plus one, 7F and
    // F7.
    EXPECT_EQ(mappingHeaderLength(), 9);
    EXPECT_EQ(bytesOf(makeMappingHeaderSysEx(133, 1)), hexBytes("F0 1D 03 01 05 00 02 7F F7"));
    // The header builder writes 112 as 00 70 unchanged, so the conversion to 110 seen in the
    // transfers happens before the header is built.
    EXPECT_EQ(bytesOf(makeMappingHeaderSysEx(112, 10)), hexBytes("F0 1D 03 00 70 00 0B 7F F7"));
    EXPECT_EQ(bytesOf(makeMappingEndMessage()), hexBytes("9E 7F 7F"));
    // Ids 110 to 114 and 126 collapse to 110, and each other id checked, including 115, 125 and
    // 2000, passes through.
    for (int id : {110, 111, 112, 113, 114, 126})
        EXPECT_EQ(toSysExProductId(id), 110) << id;
    for (int id : {0, 109, 115, 125, 127, 133, 2000})
        EXPECT_EQ(toSysExProductId(id), id) << id;
}

TEST(MappingTransferTiming, ARealTransferTakesAtLeastItsPauses)
{
    // No virtual clock is installed, so pauses run in real time, and the test builds its own
    // backend, keyboard, settings folder and Impl.
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend scopedPorts(backend);
    nerrow::sim::SimKeyboard keyboard(backend, keyboardPort);
    nerrow::test::TempFolder temp;
    nerrow::ScopedSettingsFolder settingsFolder(temp.getFolder());
    QuenPlus::Impl impl;
    impl.outputDeviceName = keyboardPort;

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE(impl.sendMapping().wasOk());
    // 74 ms is the total the pauses add up to in the virtual-clock test above.
    EXPECT_GE(juce::Time::getMillisecondCounterHiRes() - start, 74.0);

    const auto transfers = keyboard.getTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    const auto& times = transfers[0].times;
    ASSERT_EQ(times.size(), 146u);
    EXPECT_GE(times[2] - times[1], 2.0);
    // From the first data byte to the end marker at least 71 ms must pass, the 73 - 2 of the
    // virtual schedule.
    EXPECT_GE(times[145] - times[2], 71.0);
    // No pause is cut short: the keyboard gets every second message at least 1 ms after the one
    // before it.
    for (size_t i = 3; i + 1 < times.size(); i += 2)
        EXPECT_GE(times[i + 1] - times[i], 1.0) << "after message " << i;
    QuenPlus::deleteInstance();
}
