// Before Xlib defines None, which GoogleTest names a type.
#include <gtest/gtest.h>

// Before JUCE's headers: it opens JUCE's X11 declarations, which the event loop's hook needs.
#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/JuceDialogs.h"
#include "tests/platform/screen/TitledWindowTest.h"
#include "tests/support/gui/WindowManagerStandIn.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <X11/Xutil.h>

// Message boxes come up centred over the window they belong to, in front. A window manager frames
// a box in two steps: the frame passes through the screen's corner before it is placed (openbox
// does). JUCE's AlertWindow, alone, is first painted once shown, and that first paint moves its
// window back to where JUCE last saw it: when the box saw the corner before its first paint, it
// stayed in the corner for good. The window manager here frames in those two steps, the box
// seeing the corner between them every time.
namespace
{

using namespace nerrow::test;

// How the program shows a box through the dialog layer; each kind is made on its own road.
struct Row
{
    const char* name;
    std::function<void(juce::Component& owner)> show;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row rows[] = {
    {"MessageBox",
     [](juce::Component& owner)
     {
         nerrow::JuceDialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon,
                                              "File Not Found", "The file is not there.", {},
                                              &owner);
     }},
    {"OkCancelBox",
     [](juce::Component& owner)
     {
         nerrow::JuceDialogs().showOkCancelBox(juce::MessageBoxIconType::InfoIcon, "About to start",
                                               "Go on?", "OK", "Cancel", &owner);
     }},
    {"MessageBoxThatReturnsAtOnce",
     [](juce::Component& owner)
     {
         nerrow::JuceDialogs().showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                                   "Send Mapping", "Done!", {}, &owner);
         // Answered below like the others; its run is the modal manager's.
         waitUntilRunningMessages(
             []
             { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; },
             appearTimeoutMs);
     }},
};

// Hands JUCE what the X server has sent it so far, as its event loop would a moment later.
void letJuceReadItsEvents()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync(display, False);
    }
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(ConnectionNumber(display));
}

// The boxes made for the owner come through its look and feel, as JUCE's own do; each is framed
// in the corner the moment it is shown, before anything of its own could run.
class FramedInTheCorner : public juce::LookAndFeel_V4, private juce::ComponentListener
{
public:
    explicit FramedInTheCorner(WindowManagerStandIn& manager) : windowManager(manager) {}

    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType icon,
                                         int buttons, juce::Component* owner) override
    {
        box = juce::LookAndFeel_V4::createAlertWindow(title, message, button1, button2, button3,
                                                      icon, buttons, owner);
        box->addComponentListener(this);
        return box;
    }

    juce::Component::SafePointer<juce::AlertWindow> box;
    bool sawTheCorner = false;

private:
    void componentVisibilityChanged(juce::Component& component) override
    {
        if (!component.isVisible() || !windowManager.showInFrameInTheCorner(component))
            return;
        letJuceReadItsEvents();
        sawTheCorner = component.getScreenPosition() == juce::Point<int>();
    }

    WindowManagerStandIn& windowManager;
};

class MessageBoxesOnScreen : public TitledWindowTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        content.setSize(979, 473);
        showWindow("Editor", content);
    }

    void TearDown() override
    {
        content.setLookAndFeel(nullptr);
        TitledWindowTest::TearDown();
    }

    // The box has painted where the server shows it: its picture is not of one colour.
    bool painted(juce::Component& box) const
    {
        const auto native = nativeWindow(box);
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, native, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return false;
        auto* image = XGetImage(display, native, 0, 0, (unsigned int) attributes.width,
                                (unsigned int) attributes.height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const auto first = XGetPixel(image, 0, 0);
        bool varied = false;
        for (int y = 0; y < attributes.height && !varied; y += 2)
            for (int x = 0; x < attributes.width && !varied; x += 2)
                varied = XGetPixel(image, x, y) != first;
        XDestroyImage(image);
        return varied;
    }

    juce::Component content;
};

} // namespace

TEST_P(MessageBoxesOnScreen, TheBoxComesUpCentredOverItsWindowInFront)
{
    WindowManagerStandIn windowManager;
    ASSERT_TRUE(windowManager.getProblem().isEmpty()) << windowManager.getProblem();
    FramedInTheCorner lookAndFeel(windowManager);
    content.setLookAndFeel(&lookAndFeel);
    const auto owner = serverBounds();

    juce::Rectangle<int> shownAt;
    bool inFront = false;
    Script script;
    script.then([&] { return lookAndFeel.box != nullptr && painted(*lookAndFeel.box); },
                [&] { windowManager.placeFrame(*lookAndFeel.box); });
    script.then(
        [&]
        {
            return lookAndFeel.box != nullptr && readyForInput(*lookAndFeel.box) &&
                   lookAndFeel.box->getScreenBounds() == serverBoundsOf(*lookAndFeel.box);
        },
        [&]
        {
            shownAt = serverBoundsOf(*lookAndFeel.box);
            inFront = stackPlace(*lookAndFeel.box) > stackPlace(*window);
            lookAndFeel.box->exitModalState(0);
        });
    script.start();
    ModalWatchdog watchdog;
    GetParam().show(content);

    EXPECT_TRUE(lookAndFeel.sawTheCorner) << "the box never saw the frame in the corner";
    EXPECT_EQ(script.done, 2u);
    EXPECT_LE(std::abs(shownAt.getCentreX() - owner.getCentreX()), 2) << shownAt.toString();
    EXPECT_LE(std::abs(shownAt.getCentreY() - owner.getCentreY()), 2) << shownAt.toString();
    EXPECT_TRUE(inFront);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxesOnScreen, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });
