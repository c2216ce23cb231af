#include "platform/gui/x11/X11Menders.h"

#include "platform/gui/x11/FixedSizeHints.h"
#include "platform/gui/x11/ModalWindowStack.h"
#include "platform/gui/x11/QueuedXEvents.h"
#include "platform/gui/x11/UnchangedConfigureFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The menders and DesktopWindows reach into JUCE's private X11 code, so they hold only for the
// JUCE they were written against (the build asks for exactly this version too). On an upgrade,
// re-check, in juce_gui_basics/native/x11 and juce_linux_Windowing.cpp:
// - X11Symbols: the members replaced here (xNextEvent, xSetWMNormalHints) are still what JUCE
//   calls through, with the same signatures;
// - XWindowSystem::handleConfigureNotifyEvent still dismisses pop-ups on every ConfigureNotify
//   (UnchangedConfigureFilter), ModalComponentManager::bringModalComponentsToFront still stacks
//   two modal levels the wrong way (ModalWindowStack), XWindowSystem::setBounds still drops the
//   minimum and maximum size from WM_NORMAL_HINTS (FixedSizeHints), and JUCE still reads its
//   connection only when its socket turns readable (QueuedXEvents, which also calls
//   LinuxEventLoopInternal);
// - LinuxComponentPeer still makes a window's native window again when its title bar changes,
//   repositions it on its first paint, and learns its frame from _NET_FRAME_EXTENTS
//   (DesktopWindows).
// Each mender's screen test has a row without it that expects JUCE's fault: where that row fails,
// JUCE has mended the fault itself and the mender can go.
static_assert(JUCE_VERSION == 0x070005,
              "the X11 menders were written against JUCE 7.0.5: re-check them (see above)");

namespace nerrow
{

void installX11Menders(X11Mender leftOut)
{
    const auto install = [leftOut](X11Mender mender, void (*installMender)())
    {
        if (mender != leftOut)
            installMender();
    };
    install(X11Mender::modalWindowStack, installModalWindowStack);
    install(X11Mender::unchangedConfigureFilter, installUnchangedConfigureFilter);
    install(X11Mender::queuedXEventPump, installQueuedXEventPump);
    install(X11Mender::fixedSizeHints, installFixedSizeHints);
}

} // namespace nerrow
