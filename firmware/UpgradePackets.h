#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The wire format of a firmware upload: 17-byte control packets, 530-byte data packets that carry
// 512 image bytes each, both closed by an additive checksum, and the device's Note On replies.
namespace quorvale
{

constexpr size_t controlPacketSize = 17;
constexpr size_t dataPacketSize = 530;
constexpr size_t firmwareBlockSize = 512;

using ControlPacket = std::array<std::uint8_t, controlPacketSize>;
using DataPacket = std::array<std::uint8_t, dataPacketSize>;

// Sum of the bytes modulo 256.
std::uint8_t packetChecksum(const std::uint8_t* bytes, size_t count);

ControlPacket makeControlPacket(std::uint8_t command, std::uint8_t parameter);
ControlPacket makeConnectPacket();
ControlPacket makeErasePacket(std::uint8_t eraseMode);
ControlPacket makeResetPacket();

// One block: the header with the block counter, then count image bytes (at most 512), padded
// with 0xFF to 512, then the checksum.
DataPacket makeDataPacket(std::uint8_t blockCounter, const std::uint8_t* imageBytes, size_t count);

// The erase parameter the device expects for a product: 0x70, or 0x71 for a few products.
std::uint8_t eraseModeForProductId(int productId);

enum class DeviceReply
{
    none,
    connected,
    erased,
    blockWritten,
    resetDone,
    error
};

// A device reply: only Note On on channel 16 counts; velocity 7F is an error whatever the note.
// Anything else, a reply shorter than three bytes included, is none.
DeviceReply decodeDeviceReply(const juce::MidiMessage& message);

} // namespace quorvale
