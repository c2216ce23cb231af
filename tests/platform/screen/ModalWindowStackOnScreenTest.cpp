#include "platform/gui/ChoicePanelDialog.h"
#include "tests/platform/screen/TitledWindowTest.h"

// Two modal levels, as the wizard's dialogs over the wizard over the editor: a list that closes in
// the top dialog, and a click on the blocked middle window, must leave the top dialog in front,
// where the next click reaches it. JUCE alone drops the dialog behind the window it blocks each
// time it stacks its modal windows again.
namespace
{

using namespace nerrow::test;

// A panel with a list of one item, chosen, and an OK that ends its dialog's run with 1.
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
        list.addItem("Item", 1);
        list.setSelectedId(1);
        addAndMakeVisible(ok);
        addAndMakeVisible(list);
        setSize(width, height);
        ok.setBounds(width - 70, height - 34, 60, 24);
        list.setBounds(10, 10, 120, 24);
    }

    juce::TextButton ok{"OK"};
    juce::ComboBox list;
};

// The top modal component: a dialog's window, or a list open over it.
juce::Component* topModal()
{
    return juce::ModalComponentManager::getInstance()->getModalComponent(0);
}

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

    Panel editorPanel{700, 500}; // its OK stays unused: the editor is never modal
};

TEST_P(ModalWindowStackOnScreen,
       AListClosingAndClicksOnTheBlockedMiddleWindowLeaveTheTopDialogInFront)
{
    Panel wizard(500, 400);
    Panel dialog(200, 100);
    BlockedClicks blocked;
    std::vector<bool> wizardShowing, dialogShowing;
    std::vector<bool> dialogInFront;
    int dialogResult = -1;

    // Notes where the server has stacked the dialog once the program has handled what came
    // before: a round trip on the program's connection, and the server has done every
    // restacking the program asked for.
    const auto noteWhereTheDialogIs = [&]
    {
        wizard.getPeer()->isFocused();
        dialogInFront.push_back(stackPlace(dialog) > stackPlace(wizard));
    };
    // Opens the dialog's list and chooses its highlighted item with Return, as the list test
    // of the program does.
    const auto chooseFromTheList = [&]
    {
        clickOn(dialog.list);
        juce::Component* list = nullptr;
        ASSERT_TRUE(waitUntilRunningMessages(
            [&]
            {
                list = topModal();
                return list != nullptr && list != dialog.getTopLevelComponent() &&
                       isOnScreen(*list);
            }))
            << "no list opened";
        ASSERT_TRUE(waitUntilRunningMessages([&] { return readyForInput(dialog); }));
        xdotool({"key", "Return"});
        ASSERT_TRUE(
            waitUntilRunningMessages([&] { return topModal() == dialog.getTopLevelComponent(); }))
            << "the list stayed open";
        noteWhereTheDialogIs();
    };
    // Clicks on a corner of the wizard that the dialog leaves free.
    const auto clickWizardCorner = [&]
    {
        const int before = blocked.count;
        const auto corner = wizard.getScreenPosition() + juce::Point<int>(20, 20);
        xdotool({"mousemove", juce::String(corner.x), juce::String(corner.y), "click", "1"});
        waitUntilRunningMessages([&] { return blocked.count > before; });
        noteWhereTheDialogIs();
    };
    // One action each, so that each step waits for the one before it. No click reaches a
    // dialog left behind, so its OK is then pressed where no click is needed.
    const auto useDialog = [&]
    {
        chooseFromTheList();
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
    EXPECT_EQ(dialogInFront, (std::vector<bool>{inFront, inFront, inFront}))
        << "after the list closed, then after each click";
    EXPECT_EQ(dialogResult, 1) << "the dialog's OK was not reached";
    EXPECT_EQ(wizardResult, 1);
}

INSTANTIATE_TEST_SUITE_P(Stack, ModalWindowStackOnScreen, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
