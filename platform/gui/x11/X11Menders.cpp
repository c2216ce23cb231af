/*
 * Installs the five X11 menders in a fixed order, calling each one's install function unless that
 * mender is the one left out.
 */
#include "platform/gui/x11/X11Menders.h"

#include "platform/gui/x11/FixedSizeHints.h"
#include "platform/gui/x11/ModalWindowStack.h"
#include "platform/gui/x11/QueuedXEvents.h"
#include "platform/gui/x11/UnchangedConfigureFilter.h"
#include "platform/gui/x11/WindowColormaps.h"

namespace nerrow
{

void installX11Menders(X11Mender leftOut)
{
    const auto install = [leftOut](X11Mender mender, void (*installMender)())
    {
        // X11Mender::none equals no mender in the list, so passing it installs all five.
        if (mender != leftOut)
            installMender();
    };
    install(X11Mender::modalWindowStack, installModalWindowStack);
    install(X11Mender::unchangedConfigureFilter, installUnchangedConfigureFilter);
    install(X11Mender::queuedXEventPump, installQueuedXEventPump);
    install(X11Mender::fixedSizeHints, installFixedSizeHints);
    install(X11Mender::windowColormapRelease, installWindowColormapRelease);
}

} // namespace nerrow
