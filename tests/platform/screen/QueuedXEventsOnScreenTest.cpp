#include "tests/platform/screen/TitledWindowTest.h"

// An event that a request on JUCE's own connection read into Xlib's queue, with nothing after it
// on the socket, is still handled: JUCE alone would leave it there until another event came.
namespace
{

using namespace nerrow::test;

class PaintCounter : public juce::Component
{
public:
    PaintCounter() { setSize(200, 100); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colours::darkgrey);
        ++paints;
    }

    int paints = 0;
};

class QueuedXEventsOnScreen : public TitledWindowTest
{
protected:
    void SetUp() override { showWindow("Queued", counter); }

    PaintCounter counter;
};

TEST_F(QueuedXEventsOnScreen, AnExposureReadDuringARoundTripIsPainted)
{
    // Let the first paints pass, so that the count moves only for the exposure below.
    waitUntilRunningMessages([] { return false; }, 300);
    const int before = counter.paints;

    XEvent event{};
    event.xexpose.type = Expose;
    event.xexpose.window = nativeWindow(*window);
    event.xexpose.width = counter.getWidth();
    event.xexpose.height = counter.getHeight();
    XSendEvent(display, nativeWindow(*window), False, ExposureMask, &event);
    // Once the server has answered this connection, the exposure is on its way to JUCE's.
    XSync(display, False);
    // A round trip on JUCE's connection, with no message loop run since: Xlib reads the
    // exposure into its queue while waiting for the answer.
    window->getPeer()->isFocused();

    EXPECT_TRUE(waitUntilRunningMessages([&] { return counter.paints > before; }))
        << "the exposure stayed in Xlib's queue";
}

} // namespace
