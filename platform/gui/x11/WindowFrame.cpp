#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/WindowFrame.h"

namespace nerrow
{

namespace
{

// A running window manager answers within milliseconds; one that is still starting (started with
// the program, on a busy machine) within seconds. This bounds the wait for one that says it
// answers and does not: the window is then shown without its frame taken into account, and the
// window manager is not asked again.
constexpr juce::uint32 answerTimeoutMs = 5000;
bool windowManagerLeftAQuestionUnanswered = false;

// The question is asked again after this many reads of the answer, about every 20 ms.
constexpr int readsPerQuestion = 20;

// Frames wider than this are not a window manager's answer.
constexpr unsigned long largestEdge = 1000;

// The window a running window manager names on the root and on itself (EWMH's check that it is
// still there); None where there is none, or where it has ended and left only its root property.
::Window windowManagerCheckWindow(::Display* display, ::Window root)
{
    const auto check =
        juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_SUPPORTING_WM_CHECK");
    if (check == None)
        return None;
    const auto named = [display, check](::Window window) -> ::Window
    {
        juce::XWindowSystemUtilities::GetXProperty property(display, window, check, 0, 1, false,
                                                            XA_WINDOW);
        if (!property.success || property.actualType != XA_WINDOW || property.numItems != 1)
            return None;
        return *reinterpret_cast<const ::Window*>(property.data);
    };
    const auto window = named(root);
    return window != None && named(window) == window ? window : None;
}

bool windowManagerAnswers(::Display* display, ::Window root, Atom request)
{
    const auto supported =
        juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_SUPPORTED");
    if (supported == None || windowManagerCheckWindow(display, root) == None)
        return false;
    juce::XWindowSystemUtilities::GetXProperty property(display, root, supported, 0, 4096, false,
                                                        XA_ATOM);
    if (!property.success || property.actualType != XA_ATOM || property.actualFormat != 32)
        return false;
    const auto* atoms = reinterpret_cast<const Atom*>(property.data);
    return std::find(atoms, atoms + property.numItems, request) != atoms + property.numItems;
}

std::optional<juce::BorderSize<int>> readFrame(::Display* display, ::Window window, Atom extents)
{
    juce::XWindowSystemUtilities::GetXProperty property(display, window, extents, 0, 4, false,
                                                        XA_CARDINAL);
    if (!property.success || property.actualType != XA_CARDINAL || property.actualFormat != 32 ||
        property.numItems != 4)
        return {};
    // Left, right, top, bottom; format 32 arrives as longs.
    const auto* edges = reinterpret_cast<const unsigned long*>(property.data);
    for (int i = 0; i < 4; ++i)
        if (edges[i] > largestEdge)
            return {};
    return juce::BorderSize<int>((int) edges[2], (int) edges[0], (int) edges[3], (int) edges[1]);
}

} // namespace

std::optional<juce::BorderSize<int>> askWindowManagerForFrame(juce::ComponentPeer& peer)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || windowManagerLeftAQuestionUnanswered)
        return {};
    auto& x = *juce::X11Symbols::getInstance();
    XClientMessageEvent question{};
    ::Window root = None;
    Atom extents = None;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        root = x.xDefaultRootWindow(display);
        question.message_type =
            juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_REQUEST_FRAME_EXTENTS");
        extents = juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_FRAME_EXTENTS");
        if (question.message_type == None || extents == None ||
            !windowManagerAnswers(display, root, question.message_type))
            return {};
    }
    question.type = ClientMessage;
    question.display = display;
    question.window = nativeWindow(peer);
    question.format = 32;

    const auto end = juce::Time::getMillisecondCounter() + answerTimeoutMs;
    for (int reads = 0;; ++reads)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            // Asked again now and then: a window manager that has only just started may have
            // read the question while starting and leave it unanswered until another event
            // comes (openbox does). Answering twice is harmless.
            if (reads % readsPerQuestion == 0)
            {
                x.xSendEvent(display, root, False,
                             SubstructureRedirectMask | SubstructureNotifyMask,
                             reinterpret_cast<XEvent*>(&question));
                x.xFlush(display);
            }
            if (auto frame = readFrame(display, question.window, extents))
                return frame;
        }
        if (juce::Time::getMillisecondCounter() >= end)
        {
            windowManagerLeftAQuestionUnanswered = true;
            return {};
        }
        juce::Thread::sleep(1);
    }
}

} // namespace nerrow
