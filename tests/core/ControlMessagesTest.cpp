/*
 * Checks the MIDI messages a control turns into for each protocol. The test builds a bare control
 * tree with an id and a value, restores the preset tables of a mode and asks for the control's
 * messages. It then compares the bytes, all of which must sit at sample position 0.
 */
#include "core/ControlMessages.h"
#include "core/MappingKeys.h"
#include "core/PresetTables.h"

#include <gtest/gtest.h>

namespace
{

juce::ValueTree makeControl(int id, int value)
{
    juce::ValueTree control("control");
    control.setProperty(MappingKeys::id, id, nullptr);
    control.setProperty(MappingKeys::value, value, nullptr);
    return control;
}

std::vector<std::vector<int>> messagesOf(const juce::MidiBuffer& buffer)
{
    std::vector<std::vector<int>> messages;
    for (const auto metadata : buffer)
    {
        EXPECT_EQ(metadata.samplePosition, 0);
        messages.emplace_back(metadata.data, metadata.data + metadata.numBytes);
    }
    return messages;
}

} // namespace

TEST(ControlMessages, MackieControlSendsFiveBytesOfTheRow)
{
    // Restores mode 1's tables so that earlier writes into the shared tables do not change the
    // bytes.
    restorePresetTables(1);
    juce::MidiBuffer buffer;
    appendControlMessages(buffer, 1, makeControl(18, 0));

    // 1B B0 10 00 40
    const std::vector<std::vector<int>> expected = {{0x9F, 0x01, 0x0B},
                                                    {0x9F, 0x0B, 0x00},
                                                    {0x9F, 0x01, 0x00},
                                                    {0x9F, 0x00, 0x00},
                                                    {0x9F, 0x04, 0x00}};
    // Each row byte goes out as its own message, with the high nibble and then the low nibble as
    // data, so 1B becomes 01, 0B.
    EXPECT_EQ(messagesOf(buffer), expected);

    buffer.clear();
    userDefinedTable[0][2] = 0x7E;
    appendMcpMessagesForControl(buffer, 6, makeControl(1, 0));
    // 0x7E written into row 0, byte 2 shows up as the third message, 07, 0E.
    EXPECT_EQ(messagesOf(buffer)[2], (std::vector<int>{0x9F, 0x07, 0x0E}));
}

TEST(ControlMessages, HuiSendsTwoBytesOfTheItemsEntry)
{
    restorePresetTables(5);
    juce::MidiBuffer buffer;
    appendControlMessages(buffer, 5, makeControl(1, 2)); // entry 2: 00 F7 F7

    const std::vector<std::vector<int>> expected = {{0x9F, 0x00, 0x00}, {0x9F, 0x0F, 0x07}};
    EXPECT_EQ(messagesOf(buffer), expected);
}

TEST(ControlMessages, HuiValuesOutsideTheTableAppendNothing)
{
    restorePresetTables(5);
    // -1 and values past 127 fall outside the table and add nothing; 127, the last entry, adds two
    // messages.
    for (int value : {-1, 128, 100000})
    {
        juce::MidiBuffer buffer;
        appendHuiMessagesForControl(buffer, makeControl(1, value));
        EXPECT_TRUE(buffer.isEmpty()) << value;
    }

    juce::MidiBuffer buffer;
    appendHuiMessagesForControl(buffer, makeControl(1, 127));
    EXPECT_EQ(buffer.getNumEvents(), 2);
}
