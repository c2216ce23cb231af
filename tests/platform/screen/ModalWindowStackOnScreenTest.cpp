#include "platform/gui/ChoicePanelDialog.h"
#include "tests/platform/screen/TitledWindowTest.h"

// Two modal levels, as the wizard's dialogs over the wizard over the editor: a click on the
// blocked middle window must leave the top dialog in front, where the next click reaches it.
// JUCE alone drops the dialog behind the window it blocks.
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

struct Row
{
    const char* name;
    nerrow::X11Mender leftOut;
    bool dialogStaysInFront;
};

const Row rows[] = {
    {"WithTheStack", nerrow::X11Mender::none, true},
    {"WithoutTheStack", nerrow::X11Mender::modalWindowStack, false},
};

class ModalWindowStackOnScreen : public TitledWindowTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override { showWindow("Editor", editorPanel, GetParam().leftOut); }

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

TEST_P(ModalWindowStackOnScreen, ClicksOnTheBlockedMiddleWindowLeaveTheTopDialogInFrontAndUsable)
{
    Panel wizard(500, 400);
    Panel dialog(200, 100);
    BlockedClicks blocked;
    std::vector<bool> wizardShowing, dialogShowing;
    std::vector<bool> dialogInFront;
    int dialogResult = -1;

    // Clicks on a corner of the wizard that the dialog leaves free; notes where the server has
    // stacked the dialog once the program has handled the click.
    const auto clickWizardCorner = [&]
    {
        const int before = blocked.count;
        const auto corner = wizard.getScreenPosition() + juce::Point<int>(20, 20);
        xdotool({"mousemove", juce::String(corner.x), juce::String(corner.y), "click", "1"});
        waitFor([&] { return blocked.count > before; });
        // A round trip on the program's connection: the server has done every restacking the
        // program asked for on the click.
        wizard.getPeer()->isFocused();
        dialogInFront.push_back(stackPlace(dialog) > stackPlace(wizard));
    };
    // One action each, so that each step waits for the one before it. No click reaches a
    // dialog left behind, so its OK is then pressed where no click is needed.
    const auto useDialog = [&]
    {
        clickWizardCorner();
        clickWizardCorner();
        if (dialogInFront.back())
            clickOn(dialog.ok);
        else
            dialog.ok.triggerClick();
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
    const bool inFront = GetParam().dialogStaysInFront;
    EXPECT_EQ(dialogInFront, (std::vector<bool>{inFront, inFront}));
    EXPECT_EQ(dialogResult, 1) << "the dialog's OK was not reached";
    EXPECT_EQ(wizardResult, 1);
}

INSTANTIATE_TEST_SUITE_P(Stack, ModalWindowStackOnScreen, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
