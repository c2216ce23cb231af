#include "firmware/WizardState.h"
#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "firmware/gui/RunWizardDialogModal.h"
#include "platform/MidiPorts.h"
#include "sim/SimMidiBackend.h"
#include "tests/support/gui/FindChild.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <functional>

// The wizard with JUCE's own dialogs in real windows under X, used the way a person does: the
// mouse on the boxes' buttons, F1 and a service key on the keyboard, the window's close.
namespace
{

juce::Component* frontModal()
{
    return juce::Component::getCurrentlyModalComponent();
}

template <typename Type> Type* frontModalOf()
{
    return dynamic_cast<Type*>(frontModal());
}

class WizardOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto reason = nerrow::test::whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        nerrow::test::setUpDisplay();
        quorvale::automaticMode = false;
    }

    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend scopedPorts{backend};
};

} // namespace

TEST_F(WizardOnScreen, OpensAfterItsWarningTakesItsKeysAndClosesByItsWindow)
{
    juce::DialogWindow* wizardWindow = nullptr;
    bool wizardShown = false;
    juce::String aboutTitle;

    nerrow::test::Script script;
    script.then(
        []
        {
            auto* warning = frontModalOf<juce::AlertWindow>();
            return warning != nullptr && nerrow::test::readyForInput(*warning);
        },
        [&]
        {
            auto* warning = frontModalOf<juce::AlertWindow>();
            EXPECT_EQ(warning->getName(), "Firmware Upgrader about to start");
            nerrow::test::clickOn(nerrow::test::childOf<juce::Button>(*warning, "OK"));
        });
    // A person presses F1 once the wizard is up and has the keyboard.
    script.then(
        []
        {
            auto* window = frontModalOf<juce::DialogWindow>();
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            return window != nullptr && nerrow::test::readyForInput(*window) &&
                   focused != nullptr && window->isParentOf(focused);
        },
        [&]
        {
            wizardWindow = frontModalOf<juce::DialogWindow>();
            auto* content = wizardWindow->getContentComponent();
            wizardShown = wizardWindow->isShowing() &&
                          dynamic_cast<quorvale::FirmwareUpgradeComponent*>(content) &&
                          content->getWidth() == 514 && content->getHeight() == 464;
            EXPECT_EQ(wizardWindow->getName(), "FIRMWARE UPGRADE");
            nerrow::test::xdotool({"key", "F1"});
        });
    script.then(
        []
        {
            auto* about = frontModalOf<juce::AlertWindow>();
            return about != nullptr && nerrow::test::readyForInput(*about);
        },
        [&]
        {
            auto* about = frontModalOf<juce::AlertWindow>();
            aboutTitle = about->getName();
            nerrow::test::clickOn(nerrow::test::childOf<juce::Button>(*about, "OK"));
        });
    // A service key, as the keyboard gives it: a plain letter.
    script.then(
        [&] { return frontModal() == wizardWindow && nerrow::test::readyForInput(*wizardWindow); },
        [] {
            nerrow::test::xdotool({"key", "m"});
        });
    script.then([&] { return wizardWindow->getName() == "Firmware Upgrade [M]"; },
                [&]
                {
                    // What the window manager sends when the title bar's close button is hit.
                    wizardWindow->getPeer()->handleUserClosingWindow();
                });
    script.start();

    EXPECT_EQ(quorvale::runWizardDialogModal(134, nullptr, true, true, 0), 0);
    EXPECT_EQ(script.done, 5u);
    EXPECT_TRUE(wizardShown);
    EXPECT_EQ(aboutTitle, "\n\nQuorvale Firmware Upgrader\n\nV1.57  Build B7");
}
