/*
 * Tests the byte builders and reply decoder of the upgrade protocol: control packets, the
 * per-product erase mode, padded data packets and the reading of device replies. Packets are
 * compared as spaced hex text, so a failure shows the whole byte layout.
 */
#include "firmware/UpgradePackets.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace quorvale;

namespace
{

juce::String hex(const std::uint8_t* bytes, size_t count)
{
    // juce takes the byte count as int, hence the cast.
    return juce::String::toHexString(bytes, (int) count);
}

} // namespace

TEST(UpgradePackets, ControlPacketsCarryTheHeaderCommandParameterAndSum)
{
    // Every control packet carries the same 14-byte prefix, followed by a command, a parameter and
    // a checksum. Raising the erase parameter from 0x70 to 0x71 raises the checksum from 2b to 2c.
    const juce::String header = "55 55 55 55 55 55 55 55 55 55 1d 03 00 49 ";
    const struct
    {
        ControlPacket packet;
        juce::String tail;
    } cases[] = {
        {makeConnectPacket(), "7f 00 3a"},
        {makeErasePacket(0x70), "00 70 2b"},
        {makeErasePacket(0x71), "00 71 2c"},
        {makeResetPacket(), "02 00 bd"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(hex(c.packet.data(), c.packet.size()), header + c.tail);
}

TEST(UpgradePackets, EraseModeIsAlternateForFourProductsOnly)
{
    // clang-format off
    const struct
    {
        // Only the four listed ids get 0x71. Neighbouring ids, zero, a negative id and a large id
        // all get 0x70.
        int productId;
        std::uint8_t mode;
    } cases[] = {
        {94,   0x71},
        {130,  0x71},
        {182,  0x71},
        {183,  0x71},
        {0,    0x70},
        {93,   0x70},
        {133,  0x70},
        {199,  0x70},
        {200,  0x70},
        {-1,   0x70},
        {2052, 0x70},
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ(eraseModeForProductId(c.productId), c.mode) << c.productId;
}

TEST(UpgradePackets, ShortLastBlockIsPaddedWithFFAndSummedWhole)
{
    const std::uint8_t bytes[] = {0xAB, 0xCD};
    // Only one of the two source bytes is used. The 530-byte packet is a 17-byte head carrying
    // block number 5, then 512 data bytes with 0xAB first and 0xFF after it, then a checksum that
    // is the low byte of the sum of all 529 bytes before it, padding included.
    const auto packet = makeDataPacket(5, bytes, 1);

    EXPECT_EQ(hex(packet.data(), 17), "55 55 55 55 55 55 55 55 55 55 1d 03 00 49 01 05 00");
    EXPECT_EQ(packet[17], 0xAB);
    for (size_t i = 18; i < 529; ++i)
        ASSERT_EQ(packet[i], 0xFF) << i;
    EXPECT_EQ(packet[529], (std::uint8_t) std::accumulate(packet.begin(), packet.end() - 1, 0u));
}

TEST(UpgradePackets, OnlyNoteOnChannel16RepliesCount)
{
    const std::uint8_t shortReply[] = {0x9F, 0x01};
    const struct
    {
        juce::MidiMessage message;
        DeviceReply reply;
    } cases[] = {
        {juce::MidiMessage(0x9F, 0x7F, 0x00), DeviceReply::connected},
        {juce::MidiMessage(0x9F, 0x00, 0x00), DeviceReply::erased},
        {juce::MidiMessage(0x9F, 0x01, 0x05), DeviceReply::blockWritten},
        {juce::MidiMessage(0x9F, 0x02, 0x00), DeviceReply::resetDone},
        {juce::MidiMessage(0x9F, 0x05, 0x7F), DeviceReply::error},
        {juce::MidiMessage(0x9F, 0x01, 0x7F), DeviceReply::error},
        {juce::MidiMessage(0x9F, 0x03, 0x00), DeviceReply::none},
        {juce::MidiMessage(0x8F, 0x01, 0x00), DeviceReply::none},
        {juce::MidiMessage(0x90, 0x01, 0x7F), DeviceReply::none},
        {juce::MidiMessage(shortReply, 2), DeviceReply::none},
        {juce::MidiMessage::midiClock(), DeviceReply::none},
    };

    for (const auto& c : cases)
        EXPECT_EQ(decodeDeviceReply(c.message), c.reply)
            << hex(c.message.getRawData(), (size_t) c.message.getRawDataSize());
}
