/*
 * Tests how the editor panel's four setting boxes show and write the settings of the selected
 * control. The fixture builds the panel once per test. Each test selects a control by id,
 * optionally switches the control mode, and then picks items by their text. It then checks what
 * the boxes show, whether they are enabled, the bytes written into the mode's table row, and the
 * integer properties stored in that control's tree. Selecting a control only fills the boxes; only
 * a chosen item reaches the change handler and writes anything.
 */
#include "core/ItemNames.h"
#include "core/MappingTransfer.h"
#include "core/MessageType.h"
#include "core/PresetTables.h"
#include "tests/app/gui/EditorPanelFixture.h"

namespace
{

class ContentComponentSettingsTest : public EditorPanelFixture
{
protected:
    // The base setup runs first, and makePanel then builds the panel that every test here drives
    // through selection and box choices.
    void SetUp() override
    {
        EditorPanelFixture::SetUp();
        makePanel();
    }

    // Picks the mode by its shown text, so later selections and edits go to that mode's mapping.
    void switchMode(const juce::String& itemText) { choose(modeBox(), itemText); }

    // Reads a named property of a control's tree and converts it to int, so the expectations
    // compare plain numbers.
    int property(int id, const char* name) const { return (int) controlTree(id)[name]; }
};

} // namespace

TEST_F(ContentComponentSettingsTest, BoxesStayEmptyUntilAControlIsSelected)
{
    // With no control selected, each box has no items but stays enabled, and the captions keep
    // their generic texts.
    EXPECT_EQ(panel->getSelectedControl(), nullptr);
    for (auto* box : {&typeBox(), &channelBox(), &numberBox(), &optionBox()})
    {
        EXPECT_EQ(box->getNumItems(), 0);
        EXPECT_TRUE(box->isEnabled());
    }
    EXPECT_EQ(captions(), juce::StringArray({"Msg Type", "Channel", "Message", "Clockwise"}));
}

TEST_F(ContentComponentSettingsTest, SelectingKeepsExactlyOneControlOnAndWritesNothing)
{
    const auto mappingBefore = service().getCurrentMapping().getTree().toXmlString();
    const auto imageBefore = makeMappingImage();

    // The ids cover the key bed, the pedals, the wheels and ordinary controls, and each one must
    // leave exactly one mappable button toggled on.
    for (int id : {31, 32, 34, 35, 18, 5, 21})
    {
        select(id);
        EXPECT_EQ(panel->getSelectedControl(), &control(id));
        int selected = 0;
        for (auto* child : picture().getChildren())
            if (auto* button = dynamic_cast<MappableButton*>(child))
                selected += button->getToggleState() ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }
    // Filling the boxes must not reach the change handler.
    EXPECT_EQ(service().getCurrentMapping().getTree().toXmlString(), mappingBefore);
    EXPECT_EQ(makeMappingImage(), imageBefore);

    panel->deselectAllControls();
    EXPECT_EQ(panel->getSelectedControl(), nullptr);
}

TEST_F(ContentComponentSettingsTest, KeyBedShowsItsRecordAndWritesEachChange)
{
    // The octave and transposition bytes store 0x08 for a shown "0", so the changes below are
    // offsets from 8: "+2" gives 10 and "-4" gives 4.
    ASSERT_EQ(pianoRecord, (KeyBedRecord{0x90, 0x08, 0x08, 0x00, 0xF0}));
    select(31);
    EXPECT_EQ(captions(), juce::StringArray({"Velocity Curve", "Channel", "Octave", "Trans"}));
    EXPECT_EQ(shown(typeBox()), (Shown{"Curve 1", true}));
    EXPECT_EQ(shown(channelBox()), (Shown{"1", true}));
    EXPECT_EQ(shown(numberBox()), (Shown{"0", true}));
    EXPECT_EQ(shown(optionBox()), (Shown{"0", true}));
    EXPECT_EQ(items(typeBox()), velocityCurveNames());
    EXPECT_EQ(items(numberBox()), octaveShiftNames());
    EXPECT_EQ(items(optionBox()).joinIntoString(" "), "-4 -3 -2 -1 0 +1 +2 +3 +4 +5 +6 +7 +8");

    struct Change
    {
        MapComboBox& box;
        const char* item;
        size_t byte;
        int expectedByte;
        const char* property;
        int expectedProperty;
    };
    // Changes apply in order, and each checks one record byte and its property. "Curve 3" stores 2
    // because "Curve 1" shows byte 0. Channel 5 keeps the high nibble of 0x90 and stores channel
    // minus one below it, so it gives 0x94, while the property keeps 5.
    const Change changes[] = {
        {numberBox(), "+2", 1, 10, "octave", 10},
        {optionBox(), "-4", 2, 4, "transposition", 4},
        {typeBox(), "Curve 3", 3, 2, "curve", 2},
        {channelBox(), "5", 0, 0x94, "chan", 5},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.item);
        choose(change.box, change.item);
        EXPECT_EQ(pianoRecord[change.byte], change.expectedByte);
        EXPECT_EQ(property(31, change.property), change.expectedProperty);
    }
    // The curve change refilled the octave list, which still shows the new octave.
    EXPECT_EQ(shown(numberBox()), (Shown{"+2", true}));
}

TEST_F(ContentComponentSettingsTest, SustainPedalShowsItsRowAndWritesItsPolarityBothWays)
{
    select(32);
    EXPECT_EQ(captions(), juce::StringArray({"Msg Type", "Channel", "Message", "Sustain"}));
    EXPECT_EQ(shown(typeBox()), (Shown{"2) CC", true}));
    EXPECT_EQ(items(typeBox()),
              juce::StringArray({"1) Note", "2) CC", "3) Program", "4) Pitch Bend"}));
    EXPECT_EQ(shown(channelBox()), (Shown{"1", true}));
    ASSERT_EQ(numberBox().getNumItems(), 128);
    // The pedal row's number 64 selects item 64, whose text is the index followed by the CC item
    // name.
    EXPECT_EQ(numberBox().getSelectedItemIndex(), 64);
    EXPECT_EQ(numberBox().getItemText(64), "64) " + messageTypeItemNames(MessageType::cc)[64]);
    EXPECT_EQ(shown(optionBox()), (Shown{"by treading", true}));

    // Each polarity writes bytes 3 and 4 of row 0 as a pair, 127/0 or 0/127, and sets the sustain
    // property to 1 or 0. Both orders run, so a write that only works one way fails.
    const std::tuple<const char*, int, int, int> polarities[] = {{"by loosening", 127, 0, 1},
                                                                 {"by treading", 0, 127, 0}};
    for (const auto& [item, byte3, byte4, sustain] : polarities)
    {
        SCOPED_TRACE(item);
        choose(optionBox(), item);
        EXPECT_EQ(pedalTable[0][3], byte3);
        EXPECT_EQ(pedalTable[0][4], byte4);
        EXPECT_EQ(property(32, "sustain"), sustain);
    }
}

TEST_F(ContentComponentSettingsTest, PitchWheelHasNoNumberAndNoPolarity)
{
    select(34);
    EXPECT_EQ(shown(typeBox()), (Shown{"4) Pitch Bend", true}));
    EXPECT_EQ(shown(channelBox()), (Shown{"1", true}));
    EXPECT_FALSE(numberBox().isEnabled());
    // The option box still holds both polarity items, but for the pitch wheel it selects none and
    // is disabled.
    EXPECT_EQ(shown(optionBox()), (Shown{"", false}));
    EXPECT_EQ(items(optionBox()), juce::StringArray({"by treading", "by loosening"}));
}

TEST_F(ContentComponentSettingsTest, ModulationWheelTurnedToNotesListsTheNoteNames)
{
    select(35);
    // The channel goes first, so the type change keeps channel 3 and its row's status byte becomes
    // 0x92.
    choose(channelBox(), "3");
    choose(typeBox(), "1) Note");
    EXPECT_EQ(pedalTable[3][0], 0x09);
    EXPECT_EQ(pedalTable[3][1], 0x92);
    EXPECT_EQ(controlTree(35)["type"].toString(), "note");
    ASSERT_EQ(numberBox().getNumItems(), 128);
    EXPECT_EQ(numberBox().getItemText(60), "60) " + messageTypeItemNames(MessageType::note)[60]);
    // The number 1 of the factory row stays selected in the new list.
    EXPECT_EQ(numberBox().getSelectedItemIndex(), 1);

    choose(numberBox(), numberBox().getItemText(60));
    EXPECT_EQ(pedalTable[3][2], 60);
    EXPECT_EQ(property(35, "value"), 60);
}

TEST_F(ContentComponentSettingsTest, OrdinaryControlsAreEditableOnlyInUserDefined)
{
    struct Case
    {
        const char* modeItem;
        Shown type, channel, option;
        bool numberEnabled;
        int numberIndex;
    };
    // Cubase shows the row but disables every box. Pro Tools shows nothing and has no number
    // selected, which is index -1. User Defined enables type, channel and number but not the
    // option.
    const Case cases[] = {
        {"2) Cubase (MCP)", {"1) Note", false}, {"1", false}, {"", false}, false, 92},
        {"6) Pro Tools (HUI)", {"", false}, {"", false}, {"", false}, false, -1},
        {"7) User Defined (MCP)", {"1) Note", true}, {"1", true}, {"", false}, true, 92},
    };
    select(5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.modeItem);
        switchMode(c.modeItem);
        EXPECT_EQ(panel->getSelectedControl(), &control(5));
        EXPECT_EQ(captions(), juce::StringArray({"Msg Type", "Channel", "Message", "Clockwise"}));
        EXPECT_EQ(shown(typeBox()), c.type);
        EXPECT_EQ(shown(channelBox()), c.channel);
        EXPECT_EQ(shown(optionBox()), c.option);
        EXPECT_EQ(numberBox().isEnabled(), c.numberEnabled);
        EXPECT_EQ(numberBox().getSelectedItemIndex(), c.numberIndex);
    }
}

TEST_F(ContentComponentSettingsTest, UserDefinedTurningDirectionAndFader)
{
    switchMode("7) User Defined (MCP)");

    select(20);
    // Control 20's type cannot change, though its option box offers the Yes/No turning choice.
    EXPECT_FALSE(typeBox().isEnabled());
    EXPECT_EQ(shown(optionBox()), (Shown{"1) Yes", true}));
    EXPECT_EQ(items(optionBox()), juce::StringArray({"1) Yes", "2) No"}));

    select(18);
    // "2) No" on control 18 writes 64 and 0 into row 17, and the clockwise property becomes 1.
    choose(optionBox(), "2) No");
    EXPECT_EQ(userDefinedTable[17][3], 64);
    EXPECT_EQ(userDefinedTable[17][4], 0);
    EXPECT_EQ(property(18, "clockwise"), 1);

    select(21);
    EXPECT_TRUE(typeBox().isEnabled());
    EXPECT_FALSE(channelBox().isEnabled());
    EXPECT_TRUE(numberBox().isEnabled());
    EXPECT_FALSE(optionBox().isEnabled());
}

TEST_F(ContentComponentSettingsTest, UserDefinedTypeChangeRefillsTheNumberList)
{
    switchMode("7) User Defined (MCP)");
    select(5);
    choose(typeBox(), "3) Program");
    // Choosing "Program" writes 0x1C and 0xC0 into row 4 and refills the number list with 128
    // unnamed "n) --" items.
    EXPECT_EQ(userDefinedTable[4][0], 0x1C);
    EXPECT_EQ(userDefinedTable[4][1], 0xC0);
    EXPECT_EQ(controlTree(5)["type"].toString(), "program");
    ASSERT_EQ(numberBox().getNumItems(), 128);
    EXPECT_EQ(numberBox().getItemText(0), "0) --");
    EXPECT_EQ(numberBox().getItemText(127), "127) --");

    choose(numberBox(), "7) --");
    EXPECT_EQ(userDefinedTable[4][2], 7);
    EXPECT_EQ(property(5, "value"), 7);
}

TEST_F(ContentComponentSettingsTest, UserDefinedChannelChangesOnlyTheUserDefinedTable)
{
    // The other modes' tables are copied first, to prove the channel edit reaches only the User
    // Defined table.
    const auto cubaseBefore = cubaseTable;
    const auto nuendoBefore = nuendoTable;
    switchMode("7) User Defined (MCP)");
    select(7);
    choose(channelBox(), "16");
    // Channel 16 gives 0x90 plus 15, which is 0x9F.
    EXPECT_EQ(userDefinedTable[6][1], 0x9F);
    EXPECT_EQ(property(7, "chan"), 16);
    EXPECT_EQ(cubaseTable, cubaseBefore);
    EXPECT_EQ(nuendoTable, nuendoBefore);

    // The Cubase mapping and its row are untouched.
    switchMode("2) Cubase (MCP)");
    EXPECT_EQ(shown(channelBox()), (Shown{"1", false}));
    EXPECT_EQ(property(7, "chan"), 1);
}

TEST_F(ContentComponentSettingsTest, ModeSwitchRebindsSoEditsLandInTheNewModesMapping)
{
    // The selection made before the switch survives it, so the sustain edit lands in the User
    // Defined mapping while Cubase keeps 0.
    select(32);
    switchMode("7) User Defined (MCP)");
    EXPECT_EQ(service().getCurrentMode(), DawMode::userDefined);
    EXPECT_EQ(panel->getSelectedControl(), &control(32));
    choose(optionBox(), "by loosening");
    EXPECT_EQ(property(32, "sustain"), 1);

    switchMode("2) Cubase (MCP)");
    EXPECT_EQ(property(32, "sustain"), 0);
}
