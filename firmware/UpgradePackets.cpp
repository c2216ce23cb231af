/*
 * Builds the firmware upload's packets and reads the device's replies. Control and data packets
 * both start with the same fixed header, then carry a command byte and one parameter byte, and end
 * with the additive checksum of every byte before it. The erase parameter is chosen per product,
 * and replies are mapped to DeviceReply through a small note table.
 */
#include "firmware/UpgradePackets.h"
#include "interp/SharedObjects.h"

#include <algorithm>
#include <numeric>

namespace quorvale
{

namespace
{

constexpr std::uint8_t packetHeader[] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
                                         0x55, 0x55, 0x55, 0x1D, 0x03, 0x00, 0x49};

constexpr std::uint8_t connectCommand = 0x7F;
constexpr std::uint8_t eraseCommand = 0x00;
constexpr std::uint8_t dataCommand = 0x01;
constexpr std::uint8_t resetCommand = 0x02;

constexpr std::uint8_t defaultEraseMode = 0x70;
constexpr std::uint8_t alternateEraseMode = 0x71;
constexpr int alternateEraseProducts[] = {94, 130, 182, 183};
constexpr int eraseTableSize = 200;

// Note number of each reply.
struct ReplyCode
{
    int note;
    DeviceReply reply;
};

constexpr ReplyCode replyCodes[] = {
    {127, DeviceReply::connected},
    {0, DeviceReply::erased},
    {1, DeviceReply::blockWritten},
    {2, DeviceReply::resetDone},
};

constexpr int errorVelocity = 127;

} // namespace

std::uint8_t packetChecksum(const std::uint8_t* bytes, size_t count)
{
    // The sum runs in unsigned int and the cast keeps its low byte: bytes summing to 0x1FF give
    // 0xFF.
    return (std::uint8_t) std::accumulate(bytes, bytes + count, 0u);
}

ControlPacket makeControlPacket(std::uint8_t command, std::uint8_t parameter)
{
    ControlPacket packet{};
    std::copy(std::begin(packetHeader), std::end(packetHeader), packet.begin());
    packet[14] = command;
    packet[15] = parameter;
    // The checksum covers bytes 0 to 15: the header, the command and the parameter.
    packet[16] = packetChecksum(packet.data(), 16);
    return packet;
}

ControlPacket makeConnectPacket()
{
    return makeControlPacket(connectCommand, 0x00);
}

ControlPacket makeErasePacket(std::uint8_t eraseMode)
{
    return makeControlPacket(eraseCommand, eraseMode);
}

ControlPacket makeResetPacket()
{
    return makeControlPacket(resetCommand, 0x00);
}

DataPacket makeDataPacket(std::uint8_t blockCounter, const std::uint8_t* imageBytes, size_t count)
{
    DataPacket packet;
    std::copy(std::begin(packetHeader), std::end(packetHeader), packet.begin());
    packet[14] = dataCommand;
    packet[15] = blockCounter;
    // Byte 16, which holds the checksum in a control packet, is zero here; the block fills bytes
    // 17 to 528.
    packet[16] = 0x00;

    // Longer input is cut to 512 bytes; with count 100, bytes 17 to 116 hold the image and bytes
    // 117 to 528 are 0xFF.
    const auto used = std::min(count, firmwareBlockSize);
    const auto block = packet.begin() + 17;
    std::copy(imageBytes, imageBytes + used, block);
    std::fill(block + (std::ptrdiff_t) used, block + (std::ptrdiff_t) firmwareBlockSize, 0xFF);

    packet[529] = packetChecksum(packet.data(), 529);
    return packet;
}

std::uint8_t eraseModeForProductId(int productId)
{
    // Ids outside 0 to 199 take the default mode without a table lookup.
    if (!juce::isPositiveAndBelow(productId, eraseTableSize))
        return defaultEraseMode;

    const bool alternate =
        std::find(std::begin(alternateEraseProducts), std::end(alternateEraseProducts),
                  productId) != std::end(alternateEraseProducts);
    return alternate ? alternateEraseMode : defaultEraseMode;
}

DeviceReply decodeDeviceReply(const juce::MidiMessage& message)
{
    if (message.getRawDataSize() < 3)
        return DeviceReply::none;

    const auto* raw = message.getRawData();
    if (raw[0] != 0x9F)
        return DeviceReply::none;
    // Velocity is checked before the note, so any note with velocity 127 is an error.
    if (raw[2] == errorVelocity)
        return DeviceReply::error;

    for (const auto& code : replyCodes)
        if (code.note == raw[1])
            return code.reply;
    // A note missing from the table gives no reply.
    return DeviceReply::none;
}

} // namespace quorvale
