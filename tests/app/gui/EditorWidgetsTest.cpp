/*
 * Checks the two editor combo boxes on their own against the started service. The mode chooser
 * reflects and reports the service's current mode. The mapping box holds item values parallel to
 * its items, filled from a bound control according to the current mode and the control's kind.
 */
#include "app/CtModeComboBox.h"
#include "app/MapComboBox.h"
#include "app/MappableButton.h"
#include "core/MappingKeys.h"
#include "tests/app/StartedServiceFixture.h"

namespace
{

class EditorWidgetsTest : public StartedServiceFixture
{
};

} // namespace

TEST_F(EditorWidgetsTest, ModeChooserListsTheModesAndSelectsTheCurrentOne)
{
    {
        CtModeComboBox box;
        ASSERT_EQ(11, box.getNumItems());
        EXPECT_EQ(juce::String("1) Nuendo (MCP)"), box.getItemText(0));
        EXPECT_EQ(juce::String("7) User Defined (MCP)"), box.getItemText(6));
        EXPECT_EQ(juce::String("11) Bitwig (MCP)"), box.getItemText(10));
        // Item ids run one above the index; a new box selects id 2 by default.
        EXPECT_EQ(11, box.getItemId(10));
        EXPECT_EQ(2, box.getSelectedId());
    }

    service().setCurrentMode(DawMode::proTools);
    CtModeComboBox box;
    EXPECT_EQ(6, box.getSelectedId());
    EXPECT_EQ(juce::String("6) Pro Tools (HUI)"), box.getText());
    EXPECT_EQ(DawMode::proTools, (int) box.getSelectedMode());

    box.setSelectedItemIndex(7, juce::dontSendNotification);
    EXPECT_EQ(DawMode::reaper, (int) box.getSelectedMode());
    // With no item selected, the mode read back is cubase.
    box.setSelectedId(0, juce::dontSendNotification);
    EXPECT_EQ(DawMode::cubase, (int) box.getSelectedMode());
}

TEST_F(EditorWidgetsTest, SelectedValueIsZeroWithoutAValueForTheItem)
{
    MapComboBox box;
    EXPECT_EQ(0, box.getSelectedValue());
    box.addItem("a", 1);
    box.addItem("b", 2);
    box.setSelectedId(2, juce::dontSendNotification);
    // The value comes from getItemValues at the selected index, here 1, so it stays 0 until a
    // second value exists.
    EXPECT_EQ(0, box.getSelectedValue());

    box.getItemValues().add(10);
    EXPECT_EQ(0, box.getSelectedValue());
    box.getItemValues().add(20);
    EXPECT_EQ(20, box.getSelectedValue());
}

TEST_F(EditorWidgetsTest, FillForControlListsTheModesItemsWithTheValueSelected)
{
    auto button = boundButton(1, ControlKind::button);
    MapComboBox box;
    box.fillForControl(*button);

    ASSERT_EQ(128, box.getNumItems());
    ASSERT_EQ(128, box.getItemValues().size());
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_TRUE(box.getItemText(i).startsWith(juce::String(i) + ") ")) << i;
        EXPECT_EQ(i + 1, box.getItemId(i));
    }
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(button->getValue(), box.getSelectedValue());
    EXPECT_EQ(button->getValue(), box.getItemValues()[box.getSelectedItemIndex()]);

    // A value that is no item's leaves nothing selected.
    service().getCurrentMapping().getControlWithId(1).setProperty(MappingKeys::value, 500, nullptr);
    box.fillForControl(*button);
    EXPECT_EQ(-1, box.getSelectedItemIndex());

    service().setCurrentMode(DawMode::proTools);
    button = boundButton(1, ControlKind::button);
    box.fillForControl(*button);
    // In Pro Tools mode the same button kind gets 50 items and a disabled box.
    EXPECT_EQ(50, box.getNumItems());
    EXPECT_FALSE(box.isEnabled());

    auto fader = boundButton(21, ControlKind::fader);
    box.fillForControl(*fader);
    // A fader gets no items, so nothing is selected.
    EXPECT_EQ(0, box.getNumItems());
    EXPECT_TRUE(box.getItemValues().isEmpty());
    EXPECT_EQ(-1, box.getSelectedItemIndex());
}
