#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

// Each native window JUCE makes gets a colormap of its own; it must go when the window goes, or
// every message box the program shows leaves one behind.
namespace
{

int lastErrorCode = Success;

int recordError(Display*, XErrorEvent* error)
{
    lastErrorCode = error->error_code;
    return 0;
}

// Asked on a connection of the test's own, as another client would see it.
bool colormapExists(Display* display, Colormap colormap)
{
    lastErrorCode = Success;
    XColor colour = {};
    XQueryColor(display, colormap, &colour);
    XSync(display, False);
    return lastErrorCode != BadColor;
}

struct Row
{
    const char* name;
    nerrow::X11Mender leftOut;
    bool freed; // the colormap, with its window
};

const Row rows[] = {
    {"WithTheRelease", nerrow::X11Mender::none, true},
    {"WithoutTheRelease", nerrow::X11Mender::windowColormapRelease, false},
};

class WindowColormapsOnScreen : public ::testing::TestWithParam<Row>
{
};

} // namespace

TEST_P(WindowColormapsOnScreen, AWindowsColormapGoesWithTheWindow)
{
    if (const auto reason = nerrow::test::whyNoScreen(); reason.isNotEmpty())
        GTEST_SKIP() << reason;
    nerrow::test::setUpDisplay(GetParam().leftOut);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(recordError);

    // Opened and closed as the program opens and closes its message boxes, more than once.
    for (int i = 0; i < 2; ++i)
    {
        auto window = std::make_unique<juce::DocumentWindow>("Colormap", juce::Colours::black, 0);
        window->setSize(120, 80);
        window->addToDesktop();
        const auto native =
            (::Window)(juce::pointer_sized_uint) window->getPeer()->getNativeHandle();
        XWindowAttributes attributes;
        ASSERT_NE(XGetWindowAttributes(display, native, &attributes), 0);
        const auto colormap = attributes.colormap;
        ASSERT_NE(colormap, DefaultColormap(display, DefaultScreen(display)));
        EXPECT_TRUE(colormapExists(display, colormap));

        window.reset();
        EXPECT_EQ(colormapExists(display, colormap), !GetParam().freed) << "window " << i;
    }
    // The screen's own colormap is nobody's to free.
    EXPECT_TRUE(colormapExists(display, DefaultColormap(display, DefaultScreen(display))));
    XCloseDisplay(display);
}

INSTANTIATE_TEST_SUITE_P(Release, WindowColormapsOnScreen, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });
