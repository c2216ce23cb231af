#include "tests/platform/screen/TitledWindowTest.h"

// A window with a native title bar and an open list, and the synthetic ConfigureNotify events a
// window manager sends it: one that tells the window what it already knows must leave the list
// open, one that tells of a move or a resize must still reach JUCE. Without the filter, JUCE
// closes the list on the first.
namespace
{

using namespace nerrow::test;

// Counts the paints of its bottom strip, where nothing but an exposure repaints it, so a test
// knows when the window has handled an event sent after another.
class ListPanel : public juce::Component
{
public:
    ListPanel()
    {
        for (int i = 1; i <= 5; ++i)
            box.addItem("Item " + juce::String(i), i);
        box.setSelectedId(1);
        addAndMakeVisible(box);
        setSize(300, 200);
        box.setBounds(50, 20, 200, 24);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::darkgrey);
        if (g.getClipBounds().intersects(bottomStrip()))
            ++paints;
    }

    juce::Rectangle<int> bottomStrip() const { return getLocalBounds().removeFromBottom(10); }

    juce::ComboBox box;
    int paints = 0;
};

struct Report
{
    const char* name;
    juce::Rectangle<int> change; // added to the window's place and size
    nerrow::X11Mender leftOut;
    bool listStaysOpen;
};

const Report reports[] = {
    {"unchanged", {}, nerrow::X11Mender::none, true},
    {"unchangedWithoutTheFilter", {}, nerrow::X11Mender::unchangedConfigureFilter, false},
    {"moved", {10, 0, 0, 0}, nerrow::X11Mender::none, false},
    {"resized", {0, 0, 0, 10}, nerrow::X11Mender::none, false},
};

class UnchangedConfigureFilterOnScreen : public TitledWindowTest,
                                         public ::testing::WithParamInterface<Report>
{
protected:
    void SetUp() override { showWindow("Lists", panel, GetParam().leftOut); }

    ::Window nativeWindow() const { return TitledWindowTest::nativeWindow(*window); }

    // What a window manager sends after a click, or after moving or resizing the window.
    void sendConfigure(juce::Rectangle<int> bounds)
    {
        XEvent event{};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.event = nativeWindow();
        event.xconfigure.window = nativeWindow();
        event.xconfigure.x = bounds.getX();
        event.xconfigure.y = bounds.getY();
        event.xconfigure.width = bounds.getWidth();
        event.xconfigure.height = bounds.getHeight();
        event.xconfigure.above = None;
        XSendEvent(display, nativeWindow(), False, StructureNotifyMask, &event);
    }

    // An exposure sent after the report: once the panel paints again, the report was handled.
    void sendExpose()
    {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.window = nativeWindow();
        const auto strip = panel.bottomStrip();
        event.xexpose.x = strip.getX();
        event.xexpose.y = strip.getY();
        event.xexpose.width = strip.getWidth();
        event.xexpose.height = strip.getHeight();
        XSendEvent(display, nativeWindow(), False, ExposureMask, &event);
        XSync(display, False);
    }

    static bool listOpen()
    {
        auto* list = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        return list != nullptr && isOnScreen(*list);
    }

    ListPanel panel;
};

TEST_P(UnchangedConfigureFilterOnScreen, AListStaysOpenUnlessTheWindowMovedOrResized)
{
    const auto& report = GetParam();
    // A list closes itself at once while no window of the program holds the input focus.
    ASSERT_TRUE(waitUntilRunningMessages([this] { return readyForInput(*window); }))
        << "the window had no focus";
    clickOn(panel.box);
    ASSERT_TRUE(waitUntilRunningMessages(listOpen)) << "no list opened";

    const auto bounds = serverBounds();
    sendConfigure({bounds.getX() + report.change.getX(), bounds.getY() + report.change.getY(),
                   bounds.getWidth() + report.change.getWidth(),
                   bounds.getHeight() + report.change.getHeight()});
    const int paints = panel.paints;
    sendExpose();
    ASSERT_TRUE(waitUntilRunningMessages([&] { return panel.paints > paints; }))
        << "the window did not repaint";

    if (report.listStaysOpen)
        EXPECT_TRUE(listOpen()) << "the list closed";
    else
        EXPECT_TRUE(waitUntilRunningMessages([] { return !listOpen(); })) << "the list stayed open";
}

INSTANTIATE_TEST_SUITE_P(Reports, UnchangedConfigureFilterOnScreen, ::testing::ValuesIn(reports),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
