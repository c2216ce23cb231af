// JUCE's X11 declarations (XWindowSystem, X11Symbols) are only visible with this set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/gui/x11/ModalWindowStack.h"

#include <utility>

namespace nerrow
{

namespace
{

::Window nativeWindow(juce::ComponentPeer& peer)
{
    return (::Window)(juce::pointer_sized_uint) peer.getNativeHandle();
}

bool isWindow(juce::ComponentPeer* peer)
{
    return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0;
}

// The modal windows from the bottom one up; pop-up menus are left to JUCE.
juce::Array<juce::ComponentPeer*> modalWindows()
{
    auto& manager = *juce::ModalComponentManager::getInstance();
    juce::Array<juce::ComponentPeer*> peers;
    for (int i = manager.getNumModalComponents(); --i >= 0;)
        if (auto* component = manager.getModalComponent(i))
            if (auto* peer = component->getPeer(); isWindow(peer))
                peers.addIfNotAlreadyThere(peer);
    return peers;
}

// The front-most window that no modal run owns: the one the bottom modal window blocks.
juce::ComponentPeer* blockedWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* component = desktop.getComponent(i);
        if (component->isShowing() && !component->isCurrentlyModal(false) &&
            isWindow(component->getPeer()))
            return component->getPeer();
    }
    return nullptr;
}

void setTransientFor(::Display* display, ::Window window, ::Window parent)
{
    auto& x = *juce::X11Symbols::getInstance();
    x.xChangeProperty(display, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&parent), 1);
}

juce::X11Symbols::XRestackWindows juceRestackWindows = nullptr;

// JUCE's only restack is XWindowSystem::toBehind(a, b), meant to put a behind b, which passes
// {a, b}: XRestackWindows keeps the first window in place and stacks the next under it, so b went
// under a. In the order {b, a} it does what toBehind means. Runs under JUCE's X lock.
void restackAsMeant(::Display* display, ::Window windows[], int count)
{
    if (count == 2)
        std::swap(windows[0], windows[1]);
    juceRestackWindows(display, windows, count);
}

} // namespace

void ModalWindowStack::install()
{
    JUCE_ASSERT_MESSAGE_THREAD
    static ModalWindowStack* installed = nullptr;
    if (installed != nullptr || juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    // Lives as long as the process: the desktop keeps listening to it until the very end.
    installed = new ModalWindowStack();
    auto& symbols = *juce::X11Symbols::getInstance();
    juceRestackWindows = symbols.xRestackWindows;
    symbols.xRestackWindows = restackAsMeant;
    juce::Desktop::getInstance().addGlobalMouseListener(installed);
    juce::Desktop::getInstance().addFocusChangeListener(installed);
}

void ModalWindowStack::markTransients()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* below = blockedWindow();
    for (auto* peer : modalWindows())
    {
        if (below != nullptr)
            setTransientFor(display, nativeWindow(*peer), nativeWindow(*below));
        below = peer;
    }
    juce::X11Symbols::getInstance()->xFlush(display);
}

void ModalWindowStack::bringToFront()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto peers = modalWindows();
    if (display == nullptr || peers.isEmpty())
        return;

    markTransients();
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        auto& x = *juce::X11Symbols::getInstance();
        for (auto* peer : peers)
            x.xMapRaised(display, nativeWindow(*peer));
        x.xFlush(display);
    }
    peers.getLast()->toFront(true);
    peers.getLast()->grabFocus();
}

void ModalWindowStack::mouseDown(const juce::MouseEvent& event)
{
    // Global listeners hear a blocked click after JUCE has restacked the windows for it.
    if (event.eventComponent != nullptr &&
        event.eventComponent->isCurrentlyBlockedByAnotherModalComponent())
        bringToFront();
}

void ModalWindowStack::globalFocusChanged(juce::Component* focused)
{
    // A modal window that has just taken the focus is marked as soon as it shows. Only marked:
    // raising it here would take the focus again and call back here without end.
    if (focused != nullptr && focused->getTopLevelComponent()->isCurrentlyModal(false))
        markTransients();
}

} // namespace nerrow
