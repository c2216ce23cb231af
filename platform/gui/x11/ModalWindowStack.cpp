#include "platform/gui/x11/JuceX11.h"

#include "platform/gui/x11/ModalWindowStack.h"

#include <vector>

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

// Marks each modal window transient for the window below it (WM_TRANSIENT_FOR).
void markTransients()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto& x = *juce::X11Symbols::getInstance();
    auto* below = blockedWindow();
    for (auto* peer : modalWindows())
    {
        if (below != nullptr)
        {
            auto parent = nativeWindow(*below);
            x.xChangeProperty(display, nativeWindow(*peer), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32,
                              PropModeReplace, reinterpret_cast<unsigned char*>(&parent), 1);
        }
        below = peer;
    }
    x.xFlush(display);
}

juce::X11Symbols::XRestackWindows juceRestackWindows = nullptr;

// Runs under JUCE's X lock on the message thread, in place of XRestackWindows, which JUCE calls
// only from ComponentPeer::toBehind. Whatever order JUCE asked for, the modal windows then stand
// in their modal order, the top one where it is and each lower one right under the one above.
void restackInModalOrder(::Display* display, ::Window windows[], int count)
{
    juceRestackWindows(display, windows, count);
    const auto peers = modalWindows();
    std::vector<::Window> topFirst;
    for (int i = peers.size(); --i >= 0;)
        topFirst.push_back(nativeWindow(*peers[i]));
    if (topFirst.size() > 1)
        juceRestackWindows(display, topFirst.data(), (int) topFirst.size());
}

// Marks a modal window as soon as it takes the focus, which it does as it shows.
class TransientMarker : private juce::FocusChangeListener
{
public:
    TransientMarker() { juce::Desktop::getInstance().addFocusChangeListener(this); }

private:
    void globalFocusChanged(juce::Component* focused) override
    {
        if (focused != nullptr && focused->getTopLevelComponent()->isCurrentlyModal(false))
            markTransients();
    }
};

} // namespace

void installModalWindowStack()
{
    JUCE_ASSERT_MESSAGE_THREAD
    static TransientMarker* installed = nullptr;
    if (installed != nullptr || juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    // Lives as long as the process: the desktop keeps listening to it until the very end.
    installed = new TransientMarker();
    replaceXlibCall(&juce::X11Symbols::xRestackWindows, restackInModalOrder, juceRestackWindows);
}

} // namespace nerrow
