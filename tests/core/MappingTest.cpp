/*
 * Checks the Mapping tree. A default Mapping holds 35 control children with ids 1 to 35, whose
 * kind, type and value come from the mode 1 preset rows. The mode constructors take their values
 * from their own mode's rows. The tests also pin the attribute order seen in saved XML and the
 * results of lookups by id or index past either end. They cover grouping by kind whatever the
 * child order, and one tree shared between wrappers and copies. Last, they show that reset and
 * restoreDefaults rewrite values without adding removed controls or restoring the preset tables.
 */
#include "core/ControlIds.h"
#include "core/ControlKind.h"
#include "core/MessageType.h"
#include "core/PresetTables.h"
#include "tests/core/ServiceSettingsFixture.h"

namespace
{

// Collects the id property of each control in the order given, so comparing with an expected
// vector also checks order.
std::vector<int> idsOf(const juce::Array<juce::ValueTree>& controls)
{
    std::vector<int> ids;
    for (const auto& control : controls)
        ids.push_back(control[MappingKeys::id]);
    return ids;
}

} // namespace

using MappingTest = ServiceSettingsFixture;

TEST_F(MappingTest, ANewMappingIsCubaseWithThirtyFiveControlsInIdOrder)
{
    Mapping mapping;

    EXPECT_NE(QuenPlus::getInstance(), nullptr);
    // Mode 1 is the default, and its mapping carries the name "Cubase (MCP)", as checked further
    // down.
    EXPECT_EQ(mapping.getMode().getValue(), 1);
    EXPECT_EQ(mapping.getNumControls(), 35);
    const auto controls = mapping.getChildWithName(MappingKeys::controls);
    ASSERT_EQ(controls.getNumChildren(), 35);

    // Index i holds id i + 1, so lookup by index and the id property agree only while the children
    // stay in id order.
    for (int i = 0; i < 35; ++i)
    {
        const auto control = mapping.getControl(i);
        const int id = i + 1;
        EXPECT_TRUE(control.hasType("control"));
        EXPECT_EQ((int) control[MappingKeys::id], id);
        EXPECT_EQ(control[MappingKeys::kind].toString(),
                  ControlKind(controlKindForId(id)).toString());
        // Type is derived from the mode 1 row through messageTypeForControl, except id 23, which
        // is pinned to "cc" directly.
        EXPECT_EQ(control[MappingKeys::type].toString(),
                  id == 23 ? "cc" : messageTypeNameForCode(messageTypeForControl(1, id)));
    }

    // Properties in the order they were created, which is the order a file shows.
    const auto first = mapping.getControl(0).createXml()->toString(
        juce::XmlElement::TextFormat().singleLine().withoutHeader());
    // The value 50 is 0x32, the number byte of row 0 in mode 1, which defaultValueForControl(1, 1)
    // also returns.
    EXPECT_EQ(first, "<control id=\"1\" kind=\"button\" type=\"note\" chan=\"1\" value=\"50\"/>");
    const auto map = mapping.createXml();
    // mode is written before name, so a saved file lists them in that order.
    EXPECT_EQ(map->getAttributeName(0), "mode");
    EXPECT_EQ(map->getAttributeName(1), "name");
    EXPECT_EQ(map->getStringAttribute("name"), "Cubase (MCP)");

    const auto sustain = mapping.getControlWithId(32).createXml()->toString(
        juce::XmlElement::TextFormat().singleLine().withoutHeader());
    // Pedal controls gain a sustain property and take their value from their pedal row's number
    // byte: 64 is 0x40 from pedalTable[0].
    EXPECT_EQ(sustain, "<control id=\"32\" kind=\"pedal-and-wheel\" type=\"cc\" chan=\"1\" "
                       "value=\"64\" sustain=\"0\"/>");
    EXPECT_EQ((int) mapping.getControlWithId(18)[MappingKeys::clockwise], 0);
    EXPECT_EQ((int) mapping.getControlWithId(20)[MappingKeys::clockwise], 0);
    // The key-bed control 31 has none of these properties in a new mapping.
    for (const char* key : {"curve", "octave", "transposition"})
        EXPECT_FALSE(mapping.getControlWithId(31).hasProperty(key)) << key;
}

TEST_F(MappingTest, ControlsWithoutAKindAndTheirTypes)
{
    Mapping mapping;
    // Ids 22 to 30 carry an empty kind yet keep a message type, and id 23 alone is "cc".
    for (int id = 22; id <= 30; ++id)
    {
        const auto control = mapping.getControlWithId(id);
        EXPECT_EQ(control[MappingKeys::kind].toString(), "") << id;
        EXPECT_EQ(control[MappingKeys::type].toString(), id == 23 ? "cc" : "note") << id;
    }
}

TEST_F(MappingTest, ModeMappingsTakeTheirModesRows)
{
    // These Reason values differ from the factory rows: id 6 reads row 5 (0x59 = 89), id 10 reads
    // row 9 (0x60 = 96) and id 12 reads row 11 (0x61 = 97).
    const std::pair<int, const char*> reasonValues[] = {{6, "89"}, {10, "96"}, {12, "97"}};
    Mapping reason(DawMode::reason);
    EXPECT_EQ(reason[MappingKeys::mode].toString(), "Reason");
    EXPECT_EQ(reason[MappingKeys::name].toString(), "Reason (MCP)");
    for (const auto& [id, value] : reasonValues)
        EXPECT_EQ(reason.getControlWithId(id)[MappingKeys::value].toString(), value) << id;

    Mapping proTools(DawMode::proTools);
    for (int id = 1; id <= 30; ++id)
    {
        const auto control = proTools.getControlWithId(id);
        EXPECT_EQ(control[MappingKeys::type].toString(), "cc") << id;
        EXPECT_EQ((int) control[MappingKeys::chan], 1) << id;
        // In Pro Tools ids 1 to 30 are cc on channel 1, buttons take id - 1 as their value and the
        // other ids take 0.
        EXPECT_EQ((int) control[MappingKeys::value], isButtonControl(id) ? id - 1 : 0) << id;
    }
    EXPECT_EQ(proTools.getControlWithId(31)[MappingKeys::type].toString(), "note");
    EXPECT_EQ(proTools.getControlWithId(34)[MappingKeys::type].toString(), "pitch");
}

TEST_F(MappingTest, LookupsOutsideTheControlsAreInvalid)
{
    Mapping mapping;
    // Ids run from 1 to 35 and indices from 0 to 34, and anything outside gives an invalid tree.
    EXPECT_FALSE(mapping.getControlWithId(0).isValid());
    EXPECT_FALSE(mapping.getControlWithId(36).isValid());
    EXPECT_FALSE(mapping.getControl(35).isValid());
    EXPECT_FALSE(mapping.getControl(-1).isValid());
    EXPECT_TRUE(mapping.getControlWithId(35).isValid());

    // A bare "map" tree with no controls child still reports 35 controls and mode 1, so neither
    // answer comes from counting its children.
    Mapping empty{juce::ValueTree("map")};
    EXPECT_FALSE(empty.getControlWithId(1).isValid());
    EXPECT_EQ(empty.getNumControls(), 35);
    EXPECT_EQ(empty.getMode().getValue(), 1);
}

TEST_F(MappingTest, ControlsByKindAreSortedById)
{
    Mapping mapping;
    auto controls = mapping.getChildWithName(MappingKeys::controls);
    // Moving the first child to the end leaves the ids out of order, so the grouping and sorting
    // below must order by id themselves.
    controls.moveChild(0, 34, nullptr); // order must not matter

    juce::Array<juce::ValueTree> buttons, pedals, jogWheels, faders, pianos;
    mapping.getControlsByKind(buttons, pedals, jogWheels, faders, pianos);

    // Buttons are ids 1 to 30 without the jog wheel 18 and the fader 21, so they include the
    // kindless ids 22 to 30.
    std::vector<int> expectedButtons;
    for (int id = 1; id <= 30; ++id)
        if (id != 18 && id != 21)
            expectedButtons.push_back(id);
    EXPECT_EQ(idsOf(buttons), expectedButtons);
    EXPECT_EQ(idsOf(pedals), (std::vector<int>{32, 33, 34, 35}));
    EXPECT_EQ(idsOf(jogWheels), std::vector<int>{18});
    EXPECT_EQ(idsOf(faders), std::vector<int>{21});
    EXPECT_EQ(idsOf(pianos), std::vector<int>{31});

    juce::Array<juce::ValueTree> sorted;
    // All 35 controls come back in id order despite the move above.
    mapping.getSortedControls(sorted);
    ASSERT_EQ(sorted.size(), 35);
    EXPECT_EQ((int) sorted[0][MappingKeys::id], 1);
    EXPECT_EQ((int) sorted[34][MappingKeys::id], 35);
}

TEST_F(MappingTest, WrapsAndCopiesShareTheTreeAndRestoreNothing)
{
    Mapping mapping(DawMode::userDefined);
    // The table is edited after construction, and the check below shows that neither wrapping nor
    // copying restores the preset tables.
    userDefinedTable[0][2] = 0x11;

    Mapping wrapped(mapping.getTree());
    // The copy refers to the same tree, so a write through it is seen by wrapped and mapping
    // alike.
    Mapping copy = mapping;
    copy.getControlWithId(1).setProperty(MappingKeys::value, 7, nullptr);

    EXPECT_EQ((int) wrapped.getControlWithId(1)[MappingKeys::value], 7);
    EXPECT_EQ(userDefinedTable[0][2], 0x11);
    EXPECT_TRUE(wrapped.getTree() == mapping.getTree());
}

TEST_F(MappingTest, RestoreRewritesOnlyThePresentControls)
{
    Mapping mapping;
    auto controls = mapping.getChildWithName(MappingKeys::controls);
    // Keeps only the first 20 children (ids 1 to 20) before editing two of them.
    while (controls.getNumChildren() > 20)
        controls.removeChild(20, nullptr);
    controls.getChild(0).setProperty(MappingKeys::value, 5, nullptr);
    controls.getChild(17).setProperty(MappingKeys::clockwise, 1, nullptr);

    // reset restores the present controls only: the count stays 20, control 1 goes back to 50 and
    // control 18 to clockwise 0.
    mapping.reset();

    EXPECT_EQ(controls.getNumChildren(), 20);
    EXPECT_EQ((int) controls.getChild(0)[MappingKeys::value], 50);
    EXPECT_EQ((int) controls.getChild(17)[MappingKeys::clockwise], 0);
}

TEST_F(MappingTest, RestoreInProToolsKeepsTheImage)
{
    Mapping userDefined(DawMode::userDefined);
    pianoRecord[1] = 12;
    pedalTable[3][2] = 9;
    userDefinedTable[4][1] = 0x93;

    Mapping proTools(DawMode::proTools);
    // Restoring in Pro Tools leaves these tables alone, and pedal control 35 reads its value from
    // pedalTable[3][2], so it shows the edited 9.
    proTools.restoreDefaults();

    EXPECT_EQ(pianoRecord[1], 12);
    EXPECT_EQ(pedalTable[3][2], 9);
    EXPECT_EQ(userDefinedTable[4][1], 0x93);
    EXPECT_EQ((int) proTools.getControlWithId(35)[MappingKeys::value], 9);
}
