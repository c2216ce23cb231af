#include "app/MainWindow.h"
#include "app/ContentComponent.h"
#include "tests/app/StartedServiceFixture.h"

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
