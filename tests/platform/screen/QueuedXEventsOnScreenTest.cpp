#include "tests/platform/screen/TitledWindowTest.h"

// A click that a request on JUCE's own connection read into Xlib's queue, with nothing after it
// on the socket: JUCE alone leaves it there until another event comes; with the pump it is
// handled at once.
namespace
{

using namespace nerrow::test;

class ClickCounter : public juce::Component
{
public:
    ClickCounter() { setSize(200, 100); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
    void mouseDown(const juce::MouseEvent&) override { ++clicks; }

    int clicks = 0;
};

struct Row
{
    const char* name;
    nerrow::X11Mender leftOut;
    bool handled; // without another event after it
};

const Row rows[] = {
    {"WithThePump", nerrow::X11Mender::none, true},
    {"WithoutThePump", nerrow::X11Mender::queuedXEventPump, false},
};

class QueuedXEventsOnScreen : public TitledWindowTest, public ::testing::WithParamInterface<Row>
{
protected:
    void SetUp() override { showWindow("Queued", counter, GetParam().leftOut); }

    // From the test's own connection, as the server sends a click to JUCE's.
    void sendClick()
    {
        const auto window = nativeWindow(*this->window);
        XEvent event{};
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        event.xbutton.x = counter.getWidth() / 2;
        event.xbutton.y = counter.getHeight() / 2;
        event.xbutton.type = ButtonPress;
        XSendEvent(display, window, False, ButtonPressMask, &event);
        event.xbutton.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        XSendEvent(display, window, False, ButtonReleaseMask, &event);
        // Once the server has answered this connection, the click is on its way to JUCE's.
        XSync(display, False);
    }

    void sendExpose()
    {
        XEvent event{};
        event.xexpose.type = Expose;
        event.xexpose.window = nativeWindow(*window);
        event.xexpose.width = counter.getWidth();
        event.xexpose.height = counter.getHeight();
        XSendEvent(display, nativeWindow(*window), False, ExposureMask, &event);
        XSync(display, False);
    }

    ClickCounter counter;
};

// Runs the message loop until a timer as frequent as the pump has fired this often, so that the
// pump, had it been there, would have looked at Xlib's queue as many times.
void runTimerTicks(int ticks)
{
    struct Ticker : juce::Timer
    {
        void timerCallback() override { ++count; }
        int count = 0;
    } ticker;
    ticker.startTimer(10);
    EXPECT_TRUE(waitUntilRunningMessages([&] { return ticker.count >= ticks; }));
}

} // namespace

TEST_P(QueuedXEventsOnScreen, AClickReadDuringARoundTripIsHandled)
{
    sendClick();
    // A round trip on JUCE's connection, with no message loop run since: Xlib reads the click
    // into its queue while waiting for the answer, and the socket shows nothing more.
    window->getPeer()->isFocused();
    const auto clicked = [this] { return counter.clicks > 0; };

    if (GetParam().handled)
    {
        EXPECT_TRUE(waitUntilRunningMessages(clicked)) << "the click stayed in Xlib's queue";
        return;
    }
    runTimerTicks(10);
    EXPECT_FALSE(clicked()) << "JUCE handled the queued click itself: the pump can go";
    // It waited in the queue: the next event brings it.
    sendExpose();
    EXPECT_TRUE(waitUntilRunningMessages(clicked)) << "the click was lost";
}

INSTANTIATE_TEST_SUITE_P(Pump, QueuedXEventsOnScreen, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });
