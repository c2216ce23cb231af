#pragma once

#include "tests/support/gui/ScreenInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

namespace nerrow::test
{

// A window with a native title bar on the test's own display, showing the content given, and a
// connection of the test's own to the X server for what JUCE does not tell.
class TitledWindowTest : public ::testing::Test
{
protected:
    // Call from SetUp; skips where there is no screen.
    void showWindow(const juce::String& title, juce::Component& content)
    {
        if (const auto reason = whyNoScreen(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
        setUpDisplay();
        // JUCE's display may be open before the line above runs, without JUCE's handler, and a
        // bare server lacks the window manager's atoms JUCE asks for: ignore errors as JUCE does.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        window = std::make_unique<juce::DocumentWindow>(title, juce::Colours::black, 0);
        window->setUsingNativeTitleBar(true);
        window->setContentNonOwned(&content, true);
        window->centreWithSize(content.getWidth(), content.getHeight());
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

    Display* display = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
};

} // namespace nerrow::test
