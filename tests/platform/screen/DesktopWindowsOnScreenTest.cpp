#include "tests/platform/screen/TitledWindowTest.h"
#include "tests/support/desktop/DesktopSession.h"

#include <X11/Xatom.h>

// Under a window manager a window of ours is centred with its frame: the window manager puts the
// frame's corner where a window asks to be, so a window that asked for its content's centred
// place came up half a title bar too low.
namespace
{

using namespace nerrow::test;

class DesktopWindowsOnScreen : public TitledWindowTest
{
protected:
    void SetUp() override
    {
        if (const auto reason = whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        setUpDisplay();
        juce::String problem;
        manager = DesktopSession::startWindowManager(
            juce::SystemStats::getEnvironmentVariable("DISPLAY", {}), problem);
        if (manager == nullptr)
            GTEST_SKIP() << problem;
        // The main window's size.
        content.setSize(979, 473);
        showWindow("Centred", content);
    }

    void TearDown() override
    {
        TitledWindowTest::TearDown();
        manager.reset();
    }

    // The window with its frame on the screen; empty until the window manager has framed it.
    juce::Rectangle<int> frameBounds() const
    {
        const auto extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
        Atom type = None;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        const bool read =
            XGetWindowProperty(display, nativeWindow(*window), extents, 0, 4, False, XA_CARDINAL,
                               &type, &format, &items, &left, &data) == Success &&
            format == 32 && items == 4;
        juce::Rectangle<int> frame;
        if (read)
        {
            // Left, right, top, bottom.
            const auto* edges = reinterpret_cast<const unsigned long*>(data);
            frame = juce::BorderSize<int>((int) edges[2], (int) edges[0], (int) edges[3],
                                          (int) edges[1])
                        .addedTo(serverBounds());
        }
        if (data != nullptr)
            XFree(data);
        return frame;
    }

    std::unique_ptr<SpawnedProcess> manager;
    juce::Component content;
};

} // namespace

TEST_F(DesktopWindowsOnScreen, TheWindowWithItsFrameIsCentredOnTheScreen)
{
    ASSERT_TRUE(waitUntilRunningMessages([this] { return !frameBounds().isEmpty(); }))
        << "the window has no frame";
    const auto frame = frameBounds().toFloat();
    const auto screen = juce::Rectangle<int>(DisplayWidth(display, DefaultScreen(display)),
                                             DisplayHeight(display, DefaultScreen(display)))
                            .toFloat();
    EXPECT_LE(std::abs(frame.getCentreX() - screen.getCentreX()), 2.0f) << frame.toString();
    EXPECT_LE(std::abs(frame.getCentreY() - screen.getCentreY()), 2.0f) << frame.toString();
}
