#include "app/MainWindow.h"
#include "app/ContentComponent.h"
#include "platform/gui/x11/DesktopWindows.h"
#include "tests/app/StartedServiceFixture.h"
#include "tests/support/gui/FindChild.h"
#include "tests/support/gui/ScreenInput.h"

#include <typeinfo>

namespace
{

class MainWindowTest : public StartedServiceFixture
{
protected:
    MainWindowTest()
    {
        // JUCE installs its X error handler only for an application; windows need it.
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
        { return nullptr; };
    }
};

} // namespace

TEST_F(MainWindowTest, FixedSizeNativeWindowWithMinimiseAndCloseAroundThePanel)
{
    MainApp::MainWindow window(NERROW_PRODUCT_NAME " V" NERROW_VERSION);

    EXPECT_EQ(juce::String(NERROW_PRODUCT_NAME " V" NERROW_VERSION), window.getName());
    EXPECT_TRUE(window.isUsingNativeTitleBar());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isResizable());
    EXPECT_EQ(nullptr, window.getMenuBarComponent());
    EXPECT_EQ(juce::Colour(0xffeeeeee), window.getBackgroundColour());

    const int flags = window.getDesktopWindowStyleFlags();
    EXPECT_NE(0, flags & juce::ComponentPeer::windowHasMinimiseButton);
    EXPECT_NE(0, flags & juce::ComponentPeer::windowHasCloseButton);
    EXPECT_EQ(0, flags & juce::ComponentPeer::windowHasMaximiseButton);
    EXPECT_EQ(0, flags & juce::ComponentPeer::windowIsResizable);

    auto* panel = dynamic_cast<ContentComponent*>(window.getContentComponent());
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(979, panel->getWidth());
    EXPECT_EQ(473, panel->getHeight());
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_LE(std::abs(window.getBounds().getCentreX() - area.getCentreX()), 1);
}

TEST_F(MainWindowTest, EscapeQuitsAndOtherKeysAreNotHandled)
{
    MainApp::MainWindow window("title");
    EXPECT_FALSE(window.keyPressed(juce::KeyPress('r')));
    EXPECT_FALSE(juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    EXPECT_TRUE(window.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

// JUCE gives an activated window's focus to the window itself when it wants it, and keys then
// never reach the panel. The panel takes them at start, and again once a dialog has gone that took
// the focus straight from one of its buttons, which leaves JUCE no part of the window to give it
// back to.
TEST_F(MainWindowTest, ThePanelHasTheKeysWheneverTheWindowIsActive)
{
    if (const auto reason = nerrow::test::whyNoScreen(); reason.isNotEmpty())
        GTEST_SKIP() << reason;
    nerrow::test::setUpDisplay();
    MainApp::MainWindow window("title");
    auto& panel = *window.getContentComponent();
    const auto focused = []
    {
        auto* component = juce::Component::getCurrentlyFocusedComponent();
        return component != nullptr ? typeid(*component).name() : "nothing";
    };
    const auto panelHasTheKeys = [&]
    { return nerrow::test::readyForInput(window) && panel.hasKeyboardFocus(true); };

    EXPECT_TRUE(nerrow::test::waitUntilRunningMessages(panelHasTheKeys))
        << "at start the focus is on " << focused();
    EXPECT_TRUE(panel.hasKeyboardFocus(false));

    // A command button has the focus, as after a click; the dialog, up at once on a display
    // without a window manager, takes it. Closed, the dialog hides.
    nerrow::test::childOf<juce::Button>(panel, "Connect").grabKeyboardFocus();
    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned(new juce::Component());
    options.content->setSize(200, 100);
    auto dialog = nerrow::makeDialogWindow(options);
    nerrow::test::Script script;
    script.then([&]
                { return nerrow::test::readyForInput(*dialog) && dialog->hasKeyboardFocus(true); },
                [&] { dialog->setVisible(false); });
    script.start();
    {
        const nerrow::test::ModalWatchdog watchdog;
        dialog->runModalLoop();
    }
    ASSERT_EQ(1u, script.done) << "the dialog never had the focus";
    dialog.reset();

    EXPECT_TRUE(nerrow::test::waitUntilRunningMessages(panelHasTheKeys))
        << "after the dialog the focus is on " << focused();
}
