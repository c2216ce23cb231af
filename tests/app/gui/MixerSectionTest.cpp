/*
 * Checks the mixer picture: how its pictures, captions and buttons stack, and each button's
 * binding, kind, place and enabled state against a fixed table. It also checks the captions placed
 * under the buttons, the colours that make some buttons see-through, and rebinding to a new mode's
 * mapping. Children are fetched by type in child order, so the table's rows must follow the order
 * in which the section adds its buttons. The captions follow the labelled rows in the same order.
 */
#include "app/MixerSection.h"
#include "BinaryData.h"
#include "core/MappingKeys.h"
#include "tests/app/StartedServiceFixture.h"
#include "tests/support/gui/FindChild.h"

namespace
{

using nerrow::test::childrenOfType;

// One row per button: id 0 marks a button bound to no control, a null label marks a button with no
// caption, and enabled false marks one that takes no clicks.
struct ExpectedButton
{
    int id;
    int kind;
    const char* label;
    juce::Rectangle<int> bounds;
    bool enabled;
};

// Every button in child order: the id it is bound to (0 for the inert ones), its kind, label
// and place.
const ExpectedButton expectedButtons[] = {
    {1, ControlKind::button, "Flip", {146, 54, 25, 25}, true},
    {2, ControlKind::button, "R", {177, 54, 25, 25}, true},
    {3, ControlKind::button, "W", {208, 54, 25, 25}, true},
    {4, ControlKind::button, "<<", {146, 92, 25, 25}, true},
    {5, ControlKind::button, ">>", {177, 92, 25, 25}, true},
    {6, ControlKind::button, "Loop", {208, 92, 25, 25}, true},
    {7, ControlKind::button, "Stop", {146, 130, 25, 25}, true},
    {8, ControlKind::button, "Play", {177, 130, 25, 25}, true},
    {9, ControlKind::button, "Rec", {208, 130, 25, 25}, true},
    {10, ControlKind::button, "1<", {36, 135, 25, 25}, false},
    {11, ControlKind::button, "REC", {67, 135, 25, 25}, true},
    {12, ControlKind::button, ">1", {36, 173, 25, 25}, false},
    {13, ControlKind::button, "SOLO", {67, 173, 25, 25}, true},
    {14, ControlKind::button, "<<8", {36, 214, 25, 25}, false},
    {15, ControlKind::button, "MUTE", {67, 214, 25, 25}, true},
    {16, ControlKind::button, "8>>", {36, 252, 25, 25}, false},
    {17, ControlKind::button, nullptr, {64, 51, 76, 37}, true},
    {18, ControlKind::jogWheel, nullptr, {64, 13, 76, 39}, true},
    {19, ControlKind::button, "Prog", {208, 17, 25, 25}, true},
    {20, ControlKind::button, "Jog", {146, 17, 25, 25}, true},
    {21, ControlKind::fader, nullptr, {108, 102, 18, 175}, true},
    {23, ControlKind::button, "Master", {67, 252, 25, 25}, false},
    {31, ControlKind::piano, nullptr, {257, 59, 675, 174}, true},
    {32, ControlKind::pedalAndWheel, "Sus", {704, 240, 30, 28}, true},
    {33, ControlKind::pedalAndWheel, "Expr", {818, 240, 30, 28}, true},
    {34, ControlKind::pedalAndWheel, "Pitch", {147, 222, 19, 49}, true},
    {35, ControlKind::pedalAndWheel, "Mod", {212, 222, 19, 49}, true},
    {0, ControlKind::none, "Tran", {146, 179, 25, 25}, false},
    {0, ControlKind::none, "<Oct", {178, 179, 25, 25}, false},
    {0, ControlKind::none, "ave>", {207, 179, 25, 25}, false},
};

class MixerSectionTest : public StartedServiceFixture
{
};

} // namespace

TEST_F(MixerSectionTest, PicturesLabelsAndButtonsStackBackToFront)
{
    MixerSection section;
    EXPECT_EQ(juce::Rectangle<int>(0, 0, 600, 400), section.getBounds());
    // Three pictures, 26 captions and 30 buttons, in that child order, so the pictures lie behind
    // and the buttons in front.
    ASSERT_EQ(3 + 26 + 30, section.getNumChildComponents());
    for (int i = 0; i < section.getNumChildComponents(); ++i)
    {
        auto* child = section.getChildComponent(i);
        EXPECT_TRUE(child->isVisible());
        if (i < 3)
            EXPECT_NE(nullptr, dynamic_cast<juce::ImageComponent*>(child)) << i;
        else if (i < 29)
            EXPECT_NE(nullptr, dynamic_cast<juce::Label*>(child)) << i;
        else
            EXPECT_NE(nullptr, dynamic_cast<MappableButton*>(child)) << i;
    }

    auto pictures = childrenOfType<juce::ImageComponent>(section);
    // The key bed picture comes first and shares the key bed button's bounds; the other two share
    // those of buttons 18 and 17.
    EXPECT_EQ(&section.getKeyBedPicture(), pictures[0]);
    EXPECT_EQ(juce::Rectangle<int>(257, 59, 675, 174), pictures[0]->getBounds());
    EXPECT_EQ(juce::Rectangle<int>(64, 13, 76, 39), pictures[1]->getBounds());
    EXPECT_EQ(juce::Rectangle<int>(64, 51, 76, 37), pictures[2]->getBounds());
    EXPECT_TRUE(pictures[0]->getImage() ==
                juce::ImageCache::getFromMemory(BinaryData::kbd3_png, BinaryData::kbd3_pngSize));
    EXPECT_TRUE(pictures[1]->getImage() == juce::ImageCache::getFromMemory(
                                               BinaryData::knoNor_png, BinaryData::knoNor_pngSize));
    EXPECT_TRUE(pictures[2]->getImage() == juce::ImageCache::getFromMemory(
                                               BinaryData::monNor_png, BinaryData::monNor_pngSize));
}

TEST_F(MixerSectionTest, ButtonsAndLabelsFollowTheTableWhateverTheSize)
{
    MixerSection section;
    // Stretched to the panel's width, as the editor lays it out: no child moves.
    section.setBounds(0, 45, 979, 473);

    const auto buttons = childrenOfType<MappableButton>(section);
    const auto labels = childrenOfType<juce::Label>(section);
    // Rows are matched to buttons by position, so a reordered table fails here and on every row
    // after it.
    ASSERT_EQ((int) std::size(expectedButtons), buttons.size());

    int labelIndex = 0;
    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto& expected = expectedButtons[i];
        auto* button = buttons[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(expected.id, button->getId());
        EXPECT_EQ(expected.kind, (int) button->getKind());
        EXPECT_EQ(expected.bounds, button->getBounds());
        EXPECT_EQ(expected.enabled, button->isEnabled());
        bool clicks = false;
        bool childClicks = false;
        // Disabled buttons must let clicks through to what lies below, both for themselves and for
        // their children.
        button->getInterceptsMouseClicks(clicks, childClicks);
        EXPECT_EQ(expected.enabled, clicks);
        if (!expected.enabled)
        {
            EXPECT_FALSE(childClicks);
        }
        // Buttons carry no text and never toggle; the caption is a separate label.
        EXPECT_TRUE(button->getButtonText().isEmpty());
        EXPECT_FALSE(button->getClickingTogglesState());

        if (expected.label == nullptr)
            continue;
        auto* label = labels[labelIndex++];
        EXPECT_EQ(juce::String(expected.label), label->getText());
        const auto& b = expected.bounds;
        // The caption is 40 × 13, centred on the button and overlapping its bottom by 1 px: Flip
        // at (146, 54, 25, 25) gives x = 146 + 12 − 20 = 138 and y = 79 − 1 = 78.
        EXPECT_EQ(juce::Rectangle<int>(b.getX() + b.getWidth() / 2 - 20, b.getBottom() - 1, 40, 13),
                  label->getBounds());
        EXPECT_EQ(15.0f, label->getFont().getHeight());
        EXPECT_EQ(juce::Justification::centred, label->getJustificationType().getFlags());
        EXPECT_FALSE(label->isEditableOnSingleClick());
        EXPECT_FALSE(label->isEditableOnDoubleClick());
        EXPECT_EQ(juce::Colour(0xff000000), label->findColour(juce::Label::textColourId));
        EXPECT_EQ(juce::Colour(0x00000000), label->findColour(juce::Label::backgroundColourId));
    }
    // 26 captions is the 30 buttons minus the four without a label, ids 17, 18, 21 and 31.
    EXPECT_EQ(26, labelIndex);
    EXPECT_EQ(juce::Rectangle<int>(138, 78, 40, 13), labels[0]->getBounds());
    // Caption 19 is Sus, at (704, 240, 30, 28): x = 704 + 15 − 20 = 699 and y = 268 − 1 = 267.
    EXPECT_EQ(juce::Rectangle<int>(699, 267, 40, 13), labels[19]->getBounds());
}

TEST_F(MixerSectionTest, OnlyTheKeyBedAndTheWheelButtonsAreTransparent)
{
    MixerSection section;
    for (auto* button : childrenOfType<MappableButton>(section))
    {
        SCOPED_TRACE(button->getId());
        // Every button shares one on colour; only ids 31, 17 and 18 set a fully transparent off
        // colour, so their pictures show through.
        EXPECT_EQ(juce::Colour(0x706655a8), button->findColour(juce::TextButton::buttonOnColourId));
        const bool transparent =
            button->getId() == 31 || button->getId() == 17 || button->getId() == 18;
        EXPECT_EQ(transparent, button->isColourSpecified(juce::TextButton::buttonColourId));
        if (transparent)
        {
            EXPECT_EQ(juce::Colour(0x00000000),
                      button->findColour(juce::TextButton::buttonColourId));
        }
    }
}

TEST_F(MixerSectionTest, RefreshRebindsToTheCurrentModesMapping)
{
    MixerSection section;
    // The first button is bound to control 1 of the mapping that was current at construction.
    auto* channelOne = childrenOfType<MappableButton>(section)[0];
    // juce::ValueTree is a shared handle, so this copy sees later writes to that mapping.
    const auto cubaseMap = service().getCurrentMapping();

    service().setCurrentMode(DawMode::logic);
    channelOne->setChannel(5);
    // Changing the mode alone does not rebind: the write still reaches the old mapping.
    EXPECT_EQ(juce::var(5), cubaseMap.getControlWithId(1).getProperty(MappingKeys::chan));

    section.refreshFromMapping();
    channelOne->setChannel(9);
    // After the refresh, writes go to the new mode's mapping and the old value 5 stays.
    EXPECT_EQ(juce::var(9),
              service().getCurrentMapping().getControlWithId(1).getProperty(MappingKeys::chan));
    EXPECT_EQ(juce::var(5), cubaseMap.getControlWithId(1).getProperty(MappingKeys::chan));
}
