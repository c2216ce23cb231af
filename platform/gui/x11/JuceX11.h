#pragma once

// What of JUCE's private X11 code the menders and DesktopWindows reach. Include this first: JUCE's
// X11 declarations (XWindowSystem, X11Symbols, XWindowSystemUtilities) are only visible when this
// is set before its module header is first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_gui_basics/juce_gui_basics.h>

// They hold only for the JUCE they were written against; the build asks for exactly this version
// too. On an upgrade, re-check in juce_gui_basics/native/x11 and juce_linux_Windowing.cpp:
// - X11Symbols: the members replaced (xNextEvent, xSetWMNormalHints, xRestackWindows,
//   xCreateColormap, xCreateWindow, xDestroyWindow) are still what JUCE calls through, with the
//   same signatures, and XRestackWindows only from toBehind;
// - XWindowSystem::handleConfigureNotifyEvent still dismisses pop-ups on every ConfigureNotify
//   (UnchangedConfigureFilter), XWindowSystem::toBehind still stacks two modal levels the wrong
//   way (ModalWindowStack, which stays right should JUCE mend that),
//   XWindowSystem::setBounds still drops the minimum and maximum size from WM_NORMAL_HINTS
//   (FixedSizeHints), and JUCE still reads its connection only when its socket turns readable
//   (QueuedXEvents, which also calls LinuxEventLoopInternal), and XWindowSystem::createWindow
//   still makes a colormap for each window that destroyWindow leaves (WindowColormaps);
// - LinuxComponentPeer still makes a window's native window again when its title bar changes,
//   repositions it on its first paint, and learns its frame from _NET_FRAME_EXTENTS after its
//   next setBounds (DesktopWindows, WindowFrame);
// - AlertWindow's static show functions still make their box with the look and feel's
//   createAlertWindow and run it as they did, and an AlertWindow still puts itself on the desktop
//   when made (DesktopWindows' makeMessageBox makes boxes that way and puts them on again).
// Each mender's screen test has a row without it that expects JUCE's fault: where that row fails,
// JUCE has mended the fault itself and the mender can go.
static_assert(JUCE_VERSION == 0x070005,
              "the X11 menders were written against JUCE 7.0.5: re-check them (see above)");

namespace nerrow
{

inline ::Window nativeWindow(const juce::ComponentPeer& peer)
{
    return (::Window)(juce::pointer_sized_uint) peer.getNativeHandle();
}

// The program's peer with this native window; null for a window not ours.
inline juce::ComponentPeer* peerOfWindow(::Window window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i); nativeWindow(*peer) == window)
            return peer;
    return nullptr;
}

// Has JUCE call `replacement` where it calls the Xlib function held in `member`, and keeps that
// function in `original` for the replacement to call on. Once, on the message thread, and only
// where JUCE has a display.
template <typename Function>
void replaceXlibCall(Function juce::X11Symbols::*member, Function replacement, Function& original)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto& symbols = *juce::X11Symbols::getInstance();
    if (symbols.*member == replacement)
        return;
    original = symbols.*member;
    symbols.*member = replacement;
}

} // namespace nerrow
