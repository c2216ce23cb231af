/*
 * Feeds a SimKeyboard MIDI transfers through the simulated backend and checks what it rebuilds
 * from them. A transfer as built here is 146 messages: a start marker, a 9-byte header, one Note
 * On on channel 16 for each of the 142 image bytes, a second start marker and an end marker. The
 * fixture sends them one per millisecond of virtual time, and the tests read back the keyboard's
 * record of transfers, its counts and its error texts.
 */
#include "sim/SimKeyboard.h"
#include "platform/MidiPorts.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

using nerrow::sim::SimKeyboard;

namespace
{

juce::MidiMessage startMarker()
{
    return juce::MidiMessage(0xEF, 0x7F, 0x7F);
}

// The mode byte sits at index 6 of the nine bytes; header(12) gives one the keyboard must reject,
// as it accepts only 1 to 11.
juce::MidiMessage header(int modeByte = 2)
{
    const juce::uint8 bytes[] = {0xF0, 0x1D, 0x03, 0x01, 0x05, 0x00, (juce::uint8) modeByte,
                                 0x7F, 0xF7};
    return juce::MidiMessage(bytes, (int) sizeof(bytes));
}

// A transfer of the image 0, 1, 2, ... as the program sends it, with one message swapped for
// another when asked.
std::vector<juce::MidiMessage> transfer(int replaceAt = -1,
                                        const juce::MidiMessage& replacement = {})
{
    // Indexes of the result: 0 the start marker, 1 the header, 2 to 143 the image, 144 and 145 the
    // closing pair, so replaceAt 2 + k swaps image byte k.
    std::vector<juce::MidiMessage> messages{startMarker(), header()};
    // Byte i goes as note i >> 4 and velocity i & 0x0F; for i = 49 (0x31) that is 9F 03 01.
    for (int i = 0; i < SimKeyboard::imageLength; ++i)
        messages.push_back(juce::MidiMessage(0x9F, (i >> 4) & 0x0F, i & 0x0F));
    messages.push_back(startMarker());
    messages.push_back(juce::MidiMessage(0x9E, 0x7F, 0x7F));
    if (replaceAt >= 0)
        messages[(size_t) replaceAt] = replacement;
    return messages;
}

class SimKeyboardTest : public testing::Test
{
protected:
    void send(const std::vector<juce::MidiMessage>& messages)
    {
        auto output = backend.openOutput(backend.getOutputNames().indexOf(portName));
        ASSERT_NE(output, nullptr);
        for (const auto& message : messages)
        {
            output->sendMessageNow(message);
            // One millisecond of virtual time after each message is what spaces the recorded times
            // that the first test checks.
            clock.advance(1);
        }
    }

    const juce::String portName = "2- Tessark 5S (Ambrel III)";
    // Members are built in declaration order: the clock needs the backend's scheduler, and the
    // keyboard is built last, against a backend that already exists.
    nerrow::sim::SimMidiBackend backend;
    nerrow::sim::VirtualClock clock{&backend.getScheduler()};
    nerrow::ScopedClock scopedClock{clock};
    SimKeyboard keyboard{backend, portName};
};

} // namespace

TEST_F(SimKeyboardTest, RebuildsTheImageOfAWellFramedTransfer)
{
    EXPECT_TRUE(backend.getOutputNames().contains(portName));
    EXPECT_TRUE(backend.getInputNames().contains(portName));

    send(transfer());

    const auto transfers = keyboard.getTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    const auto& received = transfers[0];
    EXPECT_TRUE(received.complete);
    EXPECT_EQ(received.error, "");
    EXPECT_EQ(received.productCode, 133);
    EXPECT_EQ(received.modeByte, 2);
    ASSERT_EQ(received.image.size(), 142u);
    for (int i = 0; i < 142; ++i)
        EXPECT_EQ(received.image[(size_t) i], i);
    ASSERT_EQ(received.times.size(), 146u);
    // 146 messages 1 ms apart: 145 ms from the first to the last.
    EXPECT_EQ(received.times[145] - received.times[0], 145.0);
}

TEST_F(SimKeyboardTest, SaysWhatWasMalformed)
{
    // Each case gives the index replaced, the replacement and the start of the expected error;
    // errors count messages from 1, so index 1 is message 2, and index 50 is image byte 49 counted
    // from 1, whose velocity 16 does not fit in half a byte.
    const std::tuple<int, juce::MidiMessage, const char*> cases[] = {
        {1, juce::MidiMessage(0x9F, 0, 0), "message 2: expected a header of 9 bytes, got 9F 00 00"},
        {1, header(12), "message 2: expected a header with a mode byte 1 to 11"},
        {2, juce::MidiMessage(0x9E, 1, 2),
         "message 3: expected a half-byte Note On on channel 16 (byte 1 of 142), got 9E 01 02"},
        {50, juce::MidiMessage(0x9F, 1, 16),
         "message 51: expected a half-byte Note On on channel 16 (byte 49 of 142)"},
        {144, juce::MidiMessage(0x9F, 1, 1),
         "message 145: expected the closing start marker EF 7F 7F, got 9F 01 01"},
        {145, juce::MidiMessage(0x9F, 0x7F, 0x7F),
         "message 146: expected the end marker 9E 7F 7F, got 9F 7F 7F"}};

    for (const auto& [at, replacement, error] : cases)
    {
        // What follows the fault may open further transfers; the first one is this one.
        const auto before = keyboard.getTransfers().size();
        send(transfer(at, replacement));
        const auto transfers = keyboard.getTransfers();
        ASSERT_GT(transfers.size(), before);
        EXPECT_FALSE(transfers[before].complete) << at;
        EXPECT_TRUE(transfers[before].error.startsWith(error)) << transfers[before].error;
    }
}

TEST_F(SimKeyboardTest, AnUnfinishedTransferIsReportedAndStrayMessagesCounted)
{
    // A Note On outside any transfer, counted as a stray message.
    send({juce::MidiMessage(0x90, 60, 100)});
    auto messages = transfer();
    // Cut after 100 of the 146 messages, so the transfer never finishes.
    messages.resize(100);
    send(messages);

    EXPECT_EQ(keyboard.getStrayMessageCount(), 1);
    EXPECT_EQ(keyboard.getFinishedTransferCount(), 0);
    const auto transfers = keyboard.getTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].error, "incomplete: 100 messages of 146");
}

TEST_F(SimKeyboardTest, KeepsOnlyItsLatestTransfersButCountsThemAll)
{
    // A long session must not grow the record without bound.
    const int sent = SimKeyboard::keptTransfers + 5;
    for (int i = 0; i < sent; ++i)
        send(transfer(2 + i, juce::MidiMessage(0x9F, 0x0F, 0x0F)));

    EXPECT_EQ(keyboard.getFinishedTransferCount(), sent);
    const auto transfers = keyboard.getTransfers();
    ASSERT_EQ(transfers.size(), (size_t) SimKeyboard::keptTransfers);
    for (size_t i = 0; i < transfers.size(); ++i)
    {
        // The oldest are dropped: with sent = keptTransfers + 5, the first one kept is number 6.
        const int number = sent - SimKeyboard::keptTransfers + 1 + (int) i;
        EXPECT_EQ(transfers[i].number, number);
        // Each one kept its own image: byte (number - 1) was sent as FF.
        ASSERT_EQ(transfers[i].image.size(), 142u);
        EXPECT_EQ(transfers[i].image[(size_t) (number - 1)], 0xFF) << number;
    }
    // A reader that has seen all but the last two gets those two.
    const auto latest = keyboard.getTransfersAfter(sent - 2);
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].number, sent - 1);
}

TEST_F(SimKeyboardTest, ItsPortsGoWithIt)
{
    {
        // A second keyboard adds its own ports while it lives.
        SimKeyboard other(backend, "Tessark 8S (Ambrel III)");
        EXPECT_EQ(backend.getOutputNames().size(), 2);
    }
    EXPECT_EQ(backend.getOutputNames(), juce::StringArray(portName));
    EXPECT_EQ(backend.getInputNames(), juce::StringArray(portName));
}
