/*
 * Tests the firmware panel for product 2054: its fixed size and child layout, which children are
 * visible or enabled in each mode, Cancel closing the enclosing dialog, and F1 showing an about
 * box. Children are found by name, and RecordingDialogs captures the dialogs shown instead of
 * displaying them.
 */
#include "firmware/gui/BlhostFwugComponent.h"
#include "tests/support/gui/FindChild.h"
#include "tests/support/gui/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace
{

using nerrow::test::findChild;

// Counts close requests instead of closing, so the test can see whether Cancel reached the dialog.
class ClosingDialog : public juce::DialogWindow
{
public:
    // The arguments give the title and background, let Escape trigger the close button, and keep
    // the window off the desktop.
    ClosingDialog() : juce::DialogWindow("panel", juce::Colours::lightgrey, true, false) {}
    void closeButtonPressed() override { ++closes; }
    int closes = 0;
};

} // namespace

TEST(BlhostFwugComponent, ShowsItsChildrenByModeAtFixedPlaces)
{
    // Layout and enabled state are the same in both modes. Only Load Firmware changes, and it is
    // hidden when online.
    for (bool online : {false, true})
    {
        quorvale::BlhostFwugComponent panel(2054, online);
        EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 500, 310));
        EXPECT_EQ(panel.getProductId(), ProductId(2054));

        auto* load = findChild<juce::Button>(panel, "Load Firmware");
        auto* rename = findChild<juce::Button>(panel, "Update Device Name");
        auto* ok = findChild<juce::Button>(panel, "OK");
        auto* cancel = findChild<juce::Button>(panel, "Cancel");
        auto* progress = findChild<juce::Label>(panel, "Upgrade Progress");
        // Stops before any missing child would be dereferenced.
        ASSERT_TRUE(load && rename && ok && cancel && progress);

        EXPECT_EQ(load->isVisible(), !online);
        EXPECT_FALSE(rename->isVisible());
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_EQ(load->getBounds(), juce::Rectangle<int>(170, 175, 160, 24));
        EXPECT_EQ(rename->getBounds(), juce::Rectangle<int>(170, 224, 160, 24));
        EXPECT_EQ(ok->getBounds(), juce::Rectangle<int>(50, 273, 160, 24));
        EXPECT_EQ(cancel->getBounds(), juce::Rectangle<int>(290, 273, 160, 24));
        EXPECT_EQ(progress->getBounds(), juce::Rectangle<int>(50, 2, 400, 40));
        EXPECT_EQ(progress->findColour(juce::Label::textColourId), juce::Colours::black);
    }
}

TEST(BlhostFwugComponent, CancelClosesTheDialogAndF1ShowsTheAboutBox)
{
    nerrow::test::RecordingDialogs dialogs;
    quorvale::BlhostFwugComponent panel(2054, false);
    ClosingDialog dialog;
    // The panel lives on the stack, so the dialog must not own it. true resizes the dialog to fit
    // the panel.
    dialog.setContentNonOwned(&panel, true);

    // Calling buttonClicked directly bypasses the disabled state. OK leaves the dialog open, and
    // Cancel requests exactly one close.
    panel.buttonClicked(findChild<juce::Button>(panel, "OK"));
    EXPECT_EQ(dialog.closes, 0);
    panel.buttonClicked(findChild<juce::Button>(panel, "Cancel"));
    EXPECT_EQ(dialog.closes, 1);

    // F1 reports the key as not handled, yet it still shows one dialog with the version title.
    EXPECT_FALSE(panel.keyPressed(juce::KeyPress(juce::KeyPress::F1Key)));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "\n\nQuorvale Firmware Upgrader\n\nV1.57  Build B7");
    // Detaches the panel from the dialog before the dialog is destroyed.
    dialog.clearContentComponent();
}
