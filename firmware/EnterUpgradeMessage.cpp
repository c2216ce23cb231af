/*
 * Builds the enter-upgrade SysEx messages. A table maps a product id to a device code that several
 * products share, and the code is split into two 7-bit data bytes. The product then decides
 * whether the 8-byte form, the 9-byte form or both are sent.
 */
#include "firmware/EnterUpgradeMessage.h"
#include "interp/SharedObjects.h"

#include <array>
#include <initializer_list>

namespace quorvale
{

namespace
{

struct DeviceCodeRow
{
    std::initializer_list<int> productIds;
    int deviceCode;
};

const std::array<DeviceCodeRow, 6> deviceCodes{{
    {{26, 81}, 85},
    {{74, 75, 99, 324}, 73},
    {{79, 89}, 79},
    {{110, 111, 112, 113, 114, 126}, 110},
    {{125}, 101},
    {{176, 177}, 176},
}};

constexpr int blhostProductId = 2054;

} // namespace

// The first row listing the id wins; an id in no row is its own code, so 110 and 126 both give 110
// while 200 gives 200.
int toFirmwareDeviceCode(int productId)
{
    for (const auto& row : deviceCodes)
        for (int id : row.productIds)
            if (id == productId)
                return row.deviceCode;
    return productId;
}

juce::MidiMessage makeEnterUpgradeSysEx(int productId, int length)
{
    const int code = toFirmwareDeviceCode(productId);
    // A product id from the settings may lie outside 14 bits; a data byte must stay below 0x80.
    const auto high = (juce::uint8)((code >> 7) & 0x7F);
    // A code of 300 gives high 2 and low 44; bits above the fourteenth are dropped.
    const auto low = (juce::uint8)(code & 0x7F);

    if (length > 8)
    {
        const juce::uint8 last = (productId == 157 || productId == 158) ? 0x7E : 0x7F;
        const juce::uint8 bytes[] = {0xF0, 0x1D, 0x03, high, low, 0x00, 0x7F, last, 0xF7};
        return juce::MidiMessage(bytes, (int) sizeof(bytes));
    }

    const juce::uint8 bytes[] = {0xF0, 0x1D, 0x03, high, low, 0x55, 0x7F, 0xF7};
    return juce::MidiMessage(bytes, (int) sizeof(bytes));
}

juce::MidiMessage makeEnterUpgradeSysEx9(int productId)
{
    return makeEnterUpgradeSysEx(productId, 9);
}

std::vector<juce::MidiMessage> makeEnterUpgradeMessages(int productId)
{
    if (productId == 26 || productId == 81)
        return {makeEnterUpgradeSysEx(productId, 8)};
    // Products 101 to 104 get both forms, the 9-byte one first.
    if (productId >= 101 && productId <= 104)
        return {makeEnterUpgradeSysEx9(productId), makeEnterUpgradeSysEx(productId, 8)};
    return {makeEnterUpgradeSysEx9(productId)};
}

bool isBlhostProduct(int productId)
{
    return productId == blhostProductId;
}

} // namespace quorvale
