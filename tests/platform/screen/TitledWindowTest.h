#pragma once

#include "platform/gui/x11/DesktopWindows.h"
#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

namespace nerrow::test
{

// A window with a native title bar on the test's own display, showing the content given, put on
// the desktop as the program's windows are, and a connection of the test's own to the X server
// for what JUCE does not tell.
class TitledWindowTest : public ::testing::Test
{
protected:
    // Call from SetUp; skips where there is no screen. The program's menders of JUCE's X11 code
    // are installed, but for the one left out.
    void showWindow(const juce::String& title, juce::Component& content,
                    X11Mender leftOut = X11Mender::none)
    {
        if (const auto reason = whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        setUpDisplay(leftOut);
        // JUCE's display may be open before the line above runs, without JUCE's handler, and a
        // bare server lacks the window manager's atoms JUCE asks for: ignore errors as JUCE does.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        window = std::make_unique<juce::DocumentWindow>(title, juce::Colours::black, 0, false);
        window->setUsingNativeTitleBar(true);
        window->setContentNonOwned(&content, true);
        nerrow::putOnDesktopCentred(*window, nullptr);
        window->setVisible(true);
        // Opened once JUCE has set up Xlib.
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(waitUntilRunningMessages([this] { return readyForInput(*window); }))
            << "the window never came up ready for input";
    }

    void TearDown() override
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        window.reset();
        if (display != nullptr)
            XCloseDisplay(display);
    }

    static ::Window nativeWindow(juce::Component& component)
    {
        return (::Window)(juce::pointer_sized_uint) component.getPeer()->getNativeHandle();
    }

    // The window's place on the screen and size, as the server has them.
    juce::Rectangle<int> serverBounds() const { return serverBoundsOf(*window); }

    juce::Rectangle<int> serverBoundsOf(juce::Component& component) const
    {
        const auto native = nativeWindow(component);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, native, &attributes);
        int x = 0, y = 0;
        ::Window child;
        XTranslateCoordinates(display, native, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // The place of the window's top-level window (its frame) in the server's stacking order,
    // bottom first.
    int stackPlace(juce::Component& component) const
    {
        auto target = nativeWindow(component);
        ::Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        for (;;)
        {
            if (XQueryTree(display, target, &root, &parent, &children, &count) == 0)
                return -1;
            if (children != nullptr)
                XFree(children);
            if (parent == root)
                break;
            target = parent;
        }
        XQueryTree(display, root, &root, &parent, &children, &count);
        int index = -1;
        for (unsigned int i = 0; i < count; ++i)
            if (children[i] == target)
                index = (int) i;
        if (children != nullptr)
            XFree(children);
        return index;
    }

    Display* display = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
};

} // namespace nerrow::test
