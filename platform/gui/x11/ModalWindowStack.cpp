#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/ModalWindowStack.h"

namespace nerrow
{

namespace
{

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

// Listens to every click and focus change of the program, and stacks the modal windows again
// after JUCE has stacked them for a blocked click.
class ModalWindowStack : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    ModalWindowStack()
    {
        juce::Desktop::getInstance().addGlobalMouseListener(this);
        juce::Desktop::getInstance().addFocusChangeListener(this);
    }

private:
    // Marks each modal window transient for the window below it (WM_TRANSIENT_FOR).
    static void markTransients();

    // Marks them and raises them in order, the top one in front with the focus.
    static void bringToFront();

    void mouseDown(const juce::MouseEvent& event) override;
    void globalFocusChanged(juce::Component* focused) override;
};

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

} // namespace

void installModalWindowStack()
{
    JUCE_ASSERT_MESSAGE_THREAD
    static ModalWindowStack* installed = nullptr;
    if (installed != nullptr || juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    // Lives as long as the process: the desktop keeps listening to it until the very end.
    installed = new ModalWindowStack();
}

} // namespace nerrow
