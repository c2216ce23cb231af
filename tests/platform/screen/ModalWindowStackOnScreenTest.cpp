#include "platform/gui/ChoicePanelDialog.h"
#include "platform/gui/x11/ModalWindowStack.h"
#include "tests/platform/screen/TitledWindowTest.h"

// Two modal levels, as the wizard's dialogs over the wizard over the editor: a click on the
// blocked middle window must leave the top dialog in front, where the next click reaches it.
namespace
{

using namespace nerrow::test;

// A panel whose OK ends its dialog's run with 1.
class Panel : public juce::Component
{
public:
    Panel(int width, int height)
    {
        ok.onClick = [this]
        {
            if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
                dialog->exitModalState(1);
        };
        addAndMakeVisible(ok);
        setSize(width, height);
        ok.setBounds(width - 70, height - 34, 60, 24);
    }

    juce::TextButton ok{"OK"};
};

// Notes the clicks that a modal window blocked; global listeners hear them last.
class BlockedClicks : public juce::MouseListener
{
public:
    BlockedClicks() { juce::Desktop::getInstance().addGlobalMouseListener(this); }
    ~BlockedClicks() override { juce::Desktop::getInstance().removeGlobalMouseListener(this); }

    void mouseDown(const juce::MouseEvent& event) override
    {
        if (event.eventComponent->isCurrentlyBlockedByAnotherModalComponent())
            ++count;
    }

    int count = 0;
};

class ModalWindowStackOnScreen : public TitledWindowTest
{
protected:
    void SetUp() override
    {
        showWindow("Editor", editorPanel);
        nerrow::ModalWindowStack::install();
    }

    // The place of the panel's window in the server's stacking order, bottom first.
    int stackPlace(juce::Component& panel) const
    {
        const auto target = nativeWindow(panel);
        ::Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        int index = -1;
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == target)
                index = (int) i;
        if (children != nullptr)
            XFree(children);
        return index;
    }

    Panel editorPanel{700, 500}; // its OK stays unused: the editor is never modal
};

TEST_F(ModalWindowStackOnScreen, ClicksOnTheBlockedMiddleWindowLeaveTheTopDialogInFrontAndUsable)
{
    Panel wizard(500, 400);
    Panel dialog(200, 100);
    BlockedClicks blocked;
    std::vector<bool> wizardShowing, dialogShowing;
    std::vector<bool> dialogInFront;
    int dialogResult = -1;

    // Clicks on a corner of the wizard that the dialog leaves free, then on the dialog's OK.
    const auto clickWizardCorner = [&]
    {
        const int before = blocked.count;
        const auto corner = wizard.getScreenPosition() + juce::Point<int>(20, 20);
        xdotool({"mousemove", juce::String(corner.x), juce::String(corner.y), "click", "1"});
        waitFor([&] { return blocked.count > before; });
        dialogInFront.push_back(
            waitFor([&] { return stackPlace(dialog) > stackPlace(wizard); }, 2000));
    };
    // One action each, so that each step waits for the one before it.
    const auto useDialog = [&]
    {
        clickWizardCorner();
        clickWizardCorner();
        clickOn(dialog.ok);
    };
    const auto useWizard = [&]
    {
        dialogResult = runModalWithActions(
            dialog, {useDialog}, dialogShowing,
            [&] { return nerrow::runChoicePanelDialog(dialog, "Dialog", &wizard); });
        clickOn(wizard.ok);
    };
    const int wizardResult = runModalWithActions(
        wizard, {useWizard}, wizardShowing,
        [&] { return nerrow::runChoicePanelDialog(wizard, "Wizard", window.get()); });

    EXPECT_EQ(blocked.count, 2);
    EXPECT_EQ(dialogInFront, (std::vector<bool>{true, true}));
    EXPECT_EQ(dialogResult, 1) << "the dialog's OK was not reached";
    EXPECT_EQ(wizardResult, 1);
}

} // namespace
