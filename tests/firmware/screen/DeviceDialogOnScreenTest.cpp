#include "firmware/WizardState.h"
#include "firmware/gui/DeviceSelectComponent.h"
#include "sim/SimMidiBackend.h"

#include <gtest/gtest.h>

// The device dialog in a real window under X, used the way a person does: the mouse on its
// buttons and list, the Escape key.
namespace
{

constexpr const char* keyboard = "Tessark 3S (Ambrel III)";

class DeviceDialogOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        if (!juce::File("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs xdotool to drive the mouse and keyboard";

        // JUCE installs its X error handler only for an application; windows need it.
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
        { return nullptr; };
        quorvale::automaticMode = false;
        quorvale::tolerantMode = false;
        backend.addOutputPort("Other Synth", nullptr);
        backend.addOutputPort(keyboard, nullptr);
    }

    static juce::Component& child(juce::Component& parent, const juce::String& buttonText)
    {
        for (auto* c : parent.getChildren())
        {
            auto* button = dynamic_cast<juce::Button*>(c);
            if (buttonText.isEmpty() ? dynamic_cast<juce::ComboBox*>(c) != nullptr
                                     : button != nullptr && button->getButtonText() == buttonText)
                return *c;
        }
        throw std::logic_error("no such child");
    }

    static void xdotool(const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        juce::StringArray command{"/usr/bin/xdotool"};
        command.addArray(arguments);
        ASSERT_TRUE(process.start(command, 0));
        // Runs the message loop meanwhile, so the window answers the events at once.
        while (process.isRunning())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }

    // Runs the message loop until the condition holds, for at most 5 s.
    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return condition();
    }

    static int modalCount()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents();
    }

    static void clickOn(juce::Component& target)
    {
        const auto centre = target.getScreenBounds().getCentre();
        xdotool({"mousemove", juce::String(centre.x), juce::String(centre.y), "click", "1"});
    }

    // Runs the panel in its modal dialog; the actions run in turn once it shows.
    int run(quorvale::DeviceSelectComponent& panel, std::vector<std::function<void()>> actions)
    {
        for (size_t i = 0; i < actions.size(); ++i)
            juce::Timer::callAfterDelay(300 * (int) (i + 1),
                                        [&panel, &actions, i, this]
                                        {
                                            showingAtAction.push_back(panel.isShowing());
                                            actions[i]();
                                        });
        return panel.runInDialog(nullptr);
    }

    std::vector<bool> showingAtAction;
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend scopedPorts{backend};
};

TEST_F(DeviceDialogOnScreen, ClickingOkOnTheChosenDeviceEndsTheRunWithOne)
{
    quorvale::DeviceSelectComponent panel(133, {});
    const int result = run(panel, {[&] { clickOn(child(panel, "OK")); }});

    EXPECT_EQ(result, 1);
    EXPECT_EQ(showingAtAction, std::vector<bool>{true});
    EXPECT_EQ(panel.getSelectedDeviceName(), keyboard);
}

TEST_F(DeviceDialogOnScreen, ChoosingAnotherDeviceFromTheListThenOk)
{
    quorvale::DeviceSelectComponent panel(133, {});
    const int result = run(panel, {[&]
                                   {
                                       clickOn(child(panel, {}));
                                       ASSERT_TRUE(waitFor([] { return modalCount() == 2; }))
                                           << "the list did not open";
                                       xdotool({"key", "Up", "Return"});
                                       ASSERT_TRUE(waitFor([] { return modalCount() == 1; }));
                                       clickOn(child(panel, "OK"));
                                   }});

    EXPECT_EQ(result, 1);
    EXPECT_EQ(panel.getSelectedDeviceName(), "Other Synth");
}

TEST_F(DeviceDialogOnScreen, OkOnARefusedPortKeepsTheDialogUpUntilCancel)
{
    backend.addOutputPort("Quorvale firmware upgrade", nullptr);
    quorvale::DeviceSelectComponent panel(133, "Quorvale firmware upgrade");
    auto& box = dynamic_cast<juce::ComboBox&>(child(panel, {}));
    const int result = run(panel, {[&] { box.setSelectedItemIndex(0, juce::sendNotificationSync); },
                                   [&] { clickOn(child(panel, "OK")); },
                                   [&] { clickOn(child(panel, "Cancel")); }});

    EXPECT_EQ(result, 0);
    EXPECT_EQ(showingAtAction, (std::vector<bool>{true, true, true}));
}

TEST_F(DeviceDialogOnScreen, EscapeClosesTheDialogWithZero)
{
    quorvale::DeviceSelectComponent panel(133, {});
    const int result = run(panel, {[&] { xdotool({"key", "Escape"}); }});

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(panel.isShowing());
}

TEST_F(DeviceDialogOnScreen, TheDialogHasItsTitleAndAFixedSize)
{
    quorvale::DeviceSelectComponent panel(133, {});
    juce::String title;
    run(panel, {[&]
                {
                    auto* window = panel.findParentComponentOfClass<juce::DialogWindow>();
                    title = window->getName();
                    EXPECT_FALSE(window->isResizable());
                    EXPECT_TRUE(window->isUsingNativeTitleBar());
                    clickOn(child(panel, "Cancel"));
                }});

    EXPECT_EQ(title, "Choose Your Quorvale Device");
}

} // namespace
