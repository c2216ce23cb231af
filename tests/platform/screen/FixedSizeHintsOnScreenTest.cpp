#include "tests/platform/screen/TitledWindowTest.h"

#include <X11/Xutil.h>

// A window that cannot be resized tells the window manager so: the minimum and maximum size in
// its WM_NORMAL_HINTS are its size, when it is shown and after it has moved. JUCE alone drops
// them each time it places the window.
namespace
{

using namespace nerrow::test;

struct Row
{
    const char* name;
    nerrow::X11Mender leftOut;
    bool sizeFixed; // in the hints
};

const Row rows[] = {
    {"WithTheHints", nerrow::X11Mender::none, true},
    {"WithoutTheHints", nerrow::X11Mender::fixedSizeHints, false},
};

class FixedSizeHintsOnScreen : public TitledWindowTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override
    {
        content.setSize(300, 200);
        showWindow("Fixed", content, GetParam().leftOut);
    }

    // Whether the hints the window manager reads fix the window's size to the one the server has.
    bool hintsFixTheSize() const
    {
        XSizeHints hints{};
        long supplied = 0;
        if (XGetWMNormalHints(display, nativeWindow(*window), &hints, &supplied) == 0)
            return false;
        const auto size = serverBounds();
        return (hints.flags & PMinSize) != 0 && (hints.flags & PMaxSize) != 0 &&
               hints.min_width == size.getWidth() && hints.max_width == size.getWidth() &&
               hints.min_height == size.getHeight() && hints.max_height == size.getHeight();
    }

    juce::Component content;
};

} // namespace

TEST_P(FixedSizeHintsOnScreen, AWindowThatCannotBeResizedSaysSoWhenShownAndAfterMoving)
{
    ASSERT_FALSE(window->isResizable());
    EXPECT_EQ(hintsFixTheSize(), GetParam().sizeFixed) << "when shown";

    // JUCE sets the hints again before it moves the window.
    const auto before = serverBounds();
    window->setTopLeftPosition(window->getX() + 10, window->getY());
    ASSERT_TRUE(
        waitUntilRunningMessages([&] { return serverBounds().getX() == before.getX() + 10; }))
        << "the window did not move";
    EXPECT_EQ(hintsFixTheSize(), GetParam().sizeFixed) << "after moving";
}

INSTANTIATE_TEST_SUITE_P(Hints, FixedSizeHintsOnScreen, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });
