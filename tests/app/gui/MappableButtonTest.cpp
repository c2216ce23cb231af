/*
 * Tests how MappableButton reads and writes a control of the current mapping. Binding by id gives
 * the button the control's properties as far as its kind allows. Each setter writes the control's
 * property and, depending on kind and mode, the matching row of a device table: pianoRecord,
 * pedalTable or userDefinedTable. Tables are compared before and after to show which setters leave
 * them alone.
 */
#include "app/MappableButton.h"
#include "core/MappingKeys.h"
#include "tests/app/StartedServiceFixture.h"

namespace
{

class MappableButtonTest : public StartedServiceFixture
{
protected:
    // Looks the control up by id in the mapping of the service's current mode, so after a mode
    // change lookups reach that mode's mapping.
    static juce::ValueTree control(int id)
    {
        return service().getCurrentMapping().getControlWithId(id);
    }
};

} // namespace

TEST_F(MappableButtonTest, NewButtonIsUnbound)
{
    MappableButton button("name");
    EXPECT_EQ(juce::String("name"), button.getName());
    EXPECT_EQ(-1, button.getId());
    EXPECT_EQ(ControlKind::none, (int) button.getKind());
    EXPECT_EQ(0, button.getValue());
    // 9 is the code an unbound button reports, and the code that any name other than an exact
    // match gives below.
    EXPECT_EQ(9, button.getMessageTypeCode());
    EXPECT_EQ(0, button.getSustain());
    EXPECT_EQ(0, button.getClockwise());
    EXPECT_EQ(juce::Colour(0xffadff2f), button.findColour(juce::TextButton::buttonOnColourId));
}

TEST_F(MappableButtonTest, MessageTypeCodeComesFromTheExactName)
{
    // Only the exact lowercase names map to other codes; case variants, the empty name and "pitch
    // bend" fall back to 9.
    const std::pair<const char*, int> cases[] = {{"note", 9},   {"cc", 11},       {"program", 12},
                                                 {"pitch", 14}, {"Cc", 9},        {"Note", 9},
                                                 {"", 9},       {"pitch bend", 9}};
    auto button = boundButton(5, ControlKind::button);
    for (const auto& [name, code] : cases)
    {
        SCOPED_TRACE(name);
        control(5).setProperty(MappingKeys::type, name, nullptr);
        EXPECT_EQ(code, button->getMessageTypeCode());
    }
}

TEST_F(MappableButtonTest, BindingReachesOnlyTheControlsOwnProperties)
{
    control(31).setProperty(MappingKeys::value, 77, nullptr);
    // The key bed ignores the stored value 77 when bound.
    auto keyBed = boundButton(31, ControlKind::piano);
    EXPECT_EQ(31, keyBed->getId());
    // The key bed's number stays the button's own.
    EXPECT_EQ(0, keyBed->getValue());

    control(5).setProperty(MappingKeys::sustain, 1, nullptr);
    control(5).setProperty(MappingKeys::clockwise, 1, nullptr);
    auto button = boundButton(5, ControlKind::button);
    // A plain button does not take sustain or clockwise from its control.
    EXPECT_EQ(0, button->getSustain());
    EXPECT_EQ(0, button->getClockwise());

    auto sustainPedal = boundButton(32, ControlKind::pedalAndWheel);
    sustainPedal->setSustain(1);
    EXPECT_EQ(juce::var(1), control(32).getProperty(MappingKeys::sustain));
    // Binding again reads sustain back, so the pedal still reports 1.
    sustainPedal->bindToControl(control(32));
    EXPECT_EQ(juce::var(1), control(32).getProperty(MappingKeys::sustain));
    EXPECT_EQ(1, sustainPedal->getSustain());
}

TEST_F(MappableButtonTest, KeyBedSettersWriteTheRecordAndTheProperties)
{
    auto keyBed = boundButton(31, ControlKind::piano);
    keyBed->setOctave(10);
    keyBed->setTransposition(0);
    keyBed->setVelocityCurve(2);
    keyBed->setChannel(3);

    EXPECT_EQ(10, pianoRecord[1]);
    // setTransposition(0) stores 4, in the record and the property alike.
    EXPECT_EQ(4, pianoRecord[2]);
    EXPECT_EQ(2, pianoRecord[3]);
    // Channel 3 lands in byte 0 as 0x92, with low nibble 2, while the property keeps 3.
    EXPECT_EQ(0x92, pianoRecord[0]);
    const auto tree = control(31);
    EXPECT_EQ(juce::var(10), tree.getProperty(MappingKeys::octave));
    EXPECT_EQ(juce::var(4), tree.getProperty(MappingKeys::transposition));
    EXPECT_EQ(juce::var(2), tree.getProperty(MappingKeys::curve));
    EXPECT_EQ(juce::var(3), tree.getProperty(MappingKeys::chan));
}

TEST_F(MappableButtonTest, PedalAndWheelSettersWriteTheirRowInEveryMode)
{
    auto sustainPedal = boundButton(32, ControlKind::pedalAndWheel);
    sustainPedal->setSustain(1);
    // Sustain pedal id 32 owns row 0, and the rows follow id − 32: expression 33 writes row 1 and
    // mod wheel 35 writes row 3. Sustain 1 puts 127 in byte 3 and 0 in byte 4; sustain 0 swaps
    // them.
    EXPECT_EQ(127, pedalTable[0][3]);
    EXPECT_EQ(0, pedalTable[0][4]);
    sustainPedal->setSustain(0);
    EXPECT_EQ(0, pedalTable[0][3]);
    EXPECT_EQ(127, pedalTable[0][4]);
    EXPECT_EQ(juce::var(0), control(32).getProperty(MappingKeys::sustain));

    auto modWheel = boundButton(35, ControlKind::pedalAndWheel);
    // Only the low nibble of byte 0 takes the message type; the high nibble kept here must
    // survive.
    const auto flags = pedalTable[3][0] & 0xF0;
    modWheel->setChannel(4);
    modWheel->setMessageType(9);
    EXPECT_EQ(flags | 0x09, pedalTable[3][0]);
    // Channel 4 gives 0x93 in byte 1.
    EXPECT_EQ(0x93, pedalTable[3][1]);
    EXPECT_EQ(juce::var("note"), control(35).getProperty(MappingKeys::type));

    auto expression = boundButton(33, ControlKind::pedalAndWheel);
    expression->setValue(11);
    EXPECT_EQ(11, pedalTable[1][2]);
    EXPECT_EQ(11, expression->getValue());
}

TEST_F(MappableButtonTest, OrdinaryControlsWriteTheDeviceImageOnlyInUserDefinedMode)
{
    const auto userDefinedBefore = userDefinedTable;
    const auto cubaseBefore = cubaseTable;

    auto button = boundButton(5, ControlKind::button);
    button->setChannel(7);
    button->setMessageType(12);
    button->setValue(40);
    // In the starting mode only the properties change; the user-defined table stays as it was.
    EXPECT_EQ(userDefinedBefore, userDefinedTable);
    EXPECT_EQ(juce::var(7), control(5).getProperty(MappingKeys::chan));
    EXPECT_EQ(juce::var("program"), control(5).getProperty(MappingKeys::type));

    service().setCurrentMode(DawMode::userDefined);
    button = boundButton(5, ControlKind::button);
    button->setChannel(7);
    button->setMessageType(12);
    button->setValue(40);
    // In user-defined mode control 5 writes row 4: type 12 in the low nibble of byte 0, 0xC6 for
    // channel 7 in byte 1 and value 40 in byte 2. The cubase table stays untouched.
    EXPECT_EQ(12, userDefinedTable[4][0] & 0x0F);
    EXPECT_EQ(0xC6, userDefinedTable[4][1]);
    EXPECT_EQ(40, userDefinedTable[4][2]);
    EXPECT_EQ(cubaseBefore, cubaseTable);

    auto jogWheel = boundButton(18, ControlKind::jogWheel);
    jogWheel->setClockwise(1);
    // Jog wheel 18 writes row 17; clockwise 1 gives 64 in byte 3 and 0 in byte 4.
    EXPECT_EQ(64, userDefinedTable[17][3]);
    EXPECT_EQ(0, userDefinedTable[17][4]);
    EXPECT_EQ(juce::var(1), control(18).getProperty(MappingKeys::clockwise));
}

TEST_F(MappableButtonTest, ButtonBoundToAMissingControlChangesNoDeviceRow)
{
    service().setCurrentMode(DawMode::userDefined);
    const auto before = userDefinedTable;

    MappableButton button;
    button.setKind(ControlKind::button);
    button.bindToControl(service().getCurrentMapping().getControlWithId(41));
    // Id 41 finds no control in the mapping, and the button reports id 0.
    EXPECT_EQ(0, button.getId());
    button.setChannel(9);
    button.setMessageType(11);
    button.setValue(3);
    button.setClockwise(1);

    // None of the setters touched the table, and the value and type code keep their defaults.
    EXPECT_EQ(before, userDefinedTable);
    EXPECT_EQ(0, button.getValue());
    EXPECT_EQ(9, button.getMessageTypeCode());
}
