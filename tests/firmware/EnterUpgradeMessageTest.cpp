/*
 * Checks the MIDI system-exclusive messages that ask a device to enter upgrade mode. Exact bytes
 * are checked for sample products, along with which product ranges get one message or two, and how
 * product ids map to shared device codes. Out-of-range ids must still produce valid data bytes,
 * and only one id uses the boot loader tool. Messages are compared as raw byte lists made by
 * bytesOf.
 */
#include "firmware/EnterUpgradeMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{

using Bytes = std::vector<int>;

// The raw bytes are copied into ints so that gtest can compare them with the literal tables and
// print readable numbers on failure.
Bytes bytesOf(const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    return Bytes(data, data + message.getRawDataSize());
}

// Keeps the messages in the order makeEnterUpgradeMessages returns them, so the comparison also
// checks that order.
std::vector<Bytes> attemptOf(int productId)
{
    std::vector<Bytes> result;
    for (const auto& message : quorvale::makeEnterUpgradeMessages(productId))
        result.push_back(bytesOf(message));
    return result;
}

} // namespace

// The expected bytes show that products with a shared device code send identical messages. For
// example, 126 maps to code 110 below and sends the same bytes as 110. Product 102 sends a
// nine-byte form followed by an eight-byte form.
TEST(EnterUpgradeMessage, EachProductSendsItsFormsWithItsDeviceCode)
{
    struct Case
    {
        int productId;
        std::vector<Bytes> messages;
    };
    const Case cases[] = {
        {133, {{0xF0, 0x1D, 0x03, 0x01, 0x05, 0x00, 0x7F, 0x7F, 0xF7}}},
        {157, {{0xF0, 0x1D, 0x03, 0x01, 0x1D, 0x00, 0x7F, 0x7E, 0xF7}}},
        {158, {{0xF0, 0x1D, 0x03, 0x01, 0x1E, 0x00, 0x7F, 0x7E, 0xF7}}},
        {110, {{0xF0, 0x1D, 0x03, 0x00, 0x6E, 0x00, 0x7F, 0x7F, 0xF7}}},
        {126, {{0xF0, 0x1D, 0x03, 0x00, 0x6E, 0x00, 0x7F, 0x7F, 0xF7}}},
        {102,
         {{0xF0, 0x1D, 0x03, 0x00, 0x66, 0x00, 0x7F, 0x7F, 0xF7},
          {0xF0, 0x1D, 0x03, 0x00, 0x66, 0x55, 0x7F, 0xF7}}},
        {81, {{0xF0, 0x1D, 0x03, 0x00, 0x55, 0x55, 0x7F, 0xF7}}},
        {26, {{0xF0, 0x1D, 0x03, 0x00, 0x55, 0x55, 0x7F, 0xF7}}},
        {125, {{0xF0, 0x1D, 0x03, 0x00, 0x65, 0x00, 0x7F, 0x7F, 0xF7}}},
        {74, {{0xF0, 0x1D, 0x03, 0x00, 0x49, 0x00, 0x7F, 0x7F, 0xF7}}},
        {2048, {{0xF0, 0x1D, 0x03, 0x10, 0x00, 0x00, 0x7F, 0x7F, 0xF7}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attemptOf(c.productId), c.messages) << "product " << c.productId;
}

TEST(EnterUpgradeMessage, FormsFollowTheProductRanges)
{
    // 101 and 104 are the ends of the two-message range; 100 and 105 fall outside it.
    for (int productId : {101, 104})
        EXPECT_EQ(attemptOf(productId).size(), 2u) << productId;
    // 2054 is also outside the two-message range, so it gets a single message.
    for (int productId : {100, 105, 2054})
        EXPECT_EQ(attemptOf(productId).size(), 1u) << productId;

    // A requested length of 12 yields exactly the nine-byte form, while 8 yields eight bytes.
    EXPECT_EQ(bytesOf(quorvale::makeEnterUpgradeSysEx(133, 12)),
              bytesOf(quorvale::makeEnterUpgradeSysEx9(133)));
    EXPECT_EQ(quorvale::makeEnterUpgradeSysEx(133, 8).getRawDataSize(), 8);
}

// Ids that share a code send identical enter-upgrade messages, as the byte table above shows for
// 26 and 81.
TEST(EnterUpgradeMessage, DeviceCodesOfSharedProducts)
{
    // clang-format off
    const std::pair<int, int> cases[] = {
        {26,   85},
        {81,   85},
        {74,   73},
        {75,   73},
        {99,   73},
        {324,  73},
        {79,   79},
        {89,   79},
        {110,  110},
        {114,  110},
        {126,  110},
        {125,  101},
        {176,  176},
        {177,  176},
        {133,  133},
        {115,  115},
        {2054, 2054},
    };
    // clang-format on
    for (const auto& [productId, code] : cases)
        EXPECT_EQ(quorvale::toFirmwareDeviceCode(productId), code) << productId;
}

TEST(EnterUpgradeMessage, OutOfRangeProductIdsKeepEveryDataByteBelow0x80)
{
    // The cases include values beyond the positive range and negative ids, down to the extremes of
    // int.
    for (int productId : {16384, 20000, -1, -16385, std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::min()})
    {
        for (int length : {8, 9})
        {
            const auto bytes = bytesOf(quorvale::makeEnterUpgradeSysEx(productId, length));
            ASSERT_EQ((int) bytes.size(), length);
            EXPECT_EQ(bytes.front(), 0xF0);
            EXPECT_EQ(bytes.back(), 0xF7);
            // The first and last bytes are the system-exclusive start and end markers. Every byte
            // between them must have its top bit clear, as MIDI requires of data bytes.
            for (size_t i = 1; i + 1 < bytes.size(); ++i)
                EXPECT_LT(bytes[i], 0x80) << productId << " byte " << i;
        }
    }
    // 16384 + 133 wraps to the code of 133.
    EXPECT_EQ(bytesOf(quorvale::makeEnterUpgradeSysEx9(16384 + 133)),
              bytesOf(quorvale::makeEnterUpgradeSysEx9(133)));
}

TEST(EnterUpgradeMessage, OnlyProduct2054GoesThroughTheBootLoaderTool)
{
    EXPECT_TRUE(quorvale::isBlhostProduct(2054));
    // The neighbours on both sides of 2054, and ordinary ids, must not be routed to the boot
    // loader tool.
    for (int productId : {2053, 2055, 2052, 133, 2000})
        EXPECT_FALSE(quorvale::isBlhostProduct(productId)) << productId;
}
