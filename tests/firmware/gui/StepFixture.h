#pragma once

#include "firmware/gui/DeviceSelectComponent.h"
#include "tests/firmware/gui/WizardFixture.h"
#include "tests/support/gui/FindChild.h"

#include <functional>

namespace quorvale::test
{

// The wizard in its window, with the device dialog answered the way a person would: the dialog
// runs modally in a window that is not shown, so OK and Cancel act as on screen.
class StepFixture : public WizardFixture, private juce::ComponentListener
{
protected:
    using Person = std::function<void(DeviceSelectComponent&)>;

    // What the device dialog showed when it came up.
    struct DeviceDialogRun
    {
        juce::String title;
        juce::StringArray items;
        juce::String preselected;
        int result = -1;
    };

    StepFixture() { onDeviceDialog(pressOk()); }

    ~StepFixture() override
    {
        if (window != nullptr)
            window->removeComponentListener(this);
    }

    void open(int productId, bool online = false)
    {
        window = makeWindow(productId, online);
        window->addComponentListener(this);
    }

    FirmwareUpgradeComponent& wizard() { return window->getWizard(); }

    void click(int step) { wizard().buttonClicked(&wizard().getStepButton(step)); }

    // The person's answer to every device dialog from now on. Whatever the answer, a dialog that
    // is still up afterwards is cancelled.
    void onDeviceDialog(Person person)
    {
        dialogs.onRunModal = [this, person](juce::DialogWindow::LaunchOptions& options)
        { return runDeviceDialog(options, person); };
    }

    // OK on what the dialog shows.
    static Person pressOk()
    {
        return [](DeviceSelectComponent& panel) { button(panel, "OK").triggerClick(); };
    }

    // Picks the item, then OK.
    static Person pick(const juce::String& item)
    {
        return [item](DeviceSelectComponent& panel)
        {
            auto& box = comboBox(panel);
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText(i) == item)
                    box.setSelectedItemIndex(i, juce::sendNotificationSync);
            button(panel, "OK").triggerClick();
        };
    }

    static Person pressCancel()
    {
        return [](DeviceSelectComponent& panel) { button(panel, "Cancel").triggerClick(); };
    }

    // Leaves the dialog alone: in the automatic mode it confirms itself.
    static Person doNothing()
    {
        return [](DeviceSelectComponent&) {};
    }

    // Runs an action on the message thread once the clock has moved on by delayMs.
    void at(double delayMs, std::function<void()> action)
    {
        backend.after(delayMs,
                      [action = std::move(action)] { juce::MessageManager::callAsync(action); });
    }

    void pressEscape() { wizard().keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); }

    std::vector<nerrow::test::ShownDialog> messageBoxes() const
    {
        return dialogs.ofKind(nerrow::test::ShownDialog::Kind::messageBox);
    }

    juce::StringArray messageBoxTexts() const
    {
        juce::StringArray texts;
        for (const auto& box : messageBoxes())
            texts.add(box.message);
        return texts;
    }

    static juce::ComboBox& comboBox(juce::Component& panel)
    {
        return nerrow::test::childOf<juce::ComboBox>(panel);
    }

    static juce::Button& button(juce::Component& panel, const juce::String& text)
    {
        return nerrow::test::childOf<juce::Button>(panel, text);
    }

    std::unique_ptr<WizardDialogWindow> window;
    std::vector<DeviceDialogRun> deviceDialogs;
    // Every title the wizard's window took, in order.
    juce::StringArray titles;

private:
    // Closing it is a Cancel.
    class HiddenDialog : public juce::DialogWindow
    {
    public:
        explicit HiddenDialog(const juce::String& name)
            : juce::DialogWindow(name, juce::Colours::lightgrey, true, false)
        {
        }

        void closeButtonPressed() override { exitModalState(0); }
    };

    int runDeviceDialog(juce::DialogWindow::LaunchOptions& options, const Person& person)
    {
        auto* panel = dynamic_cast<DeviceSelectComponent*>(options.content.get());
        EXPECT_NE(panel, nullptr) << "the device dialog shows the device panel";
        if (panel == nullptr)
            return 0;

        DeviceDialogRun run;
        run.title = options.dialogTitle;
        for (int i = 0; i < comboBox(*panel).getNumItems(); ++i)
            run.items.add(comboBox(*panel).getItemText(i));
        run.preselected = comboBox(*panel).getText();

        run.result = runHidden(options, [&] { person(*panel); });
        deviceDialogs.push_back(run);
        return run.result;
    }

protected:
    // Runs a modal run's panel in a window that is not shown, so that its own OK and Cancel act
    // as on screen; the person acts once it runs. A dialog still up afterwards is cancelled.
    static int runHidden(juce::DialogWindow::LaunchOptions& options,
                         const std::function<void()>& person)
    {
        EXPECT_FALSE(options.content.willDeleteObject()) << "the caller deletes the panel";
        int result = -1;
        HiddenDialog dialog(options.dialogTitle);
        dialog.setContentNonOwned(options.content.get(), true);
        dialog.enterModalState(
            false, juce::ModalCallbackFunction::create([&result](int r) { result = r; }));
        person();
        dispatchUntil([&result] { return result >= 0; });
        if (result < 0)
        {
            dialog.exitModalState(0);
            dispatchUntil([&result] { return result >= 0; });
        }
        dialog.clearContentComponent();
        return result;
    }

private:
    static void dispatchUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }

    void componentNameChanged(juce::Component& component) override
    {
        titles.add(component.getName());
    }
};

} // namespace quorvale::test
