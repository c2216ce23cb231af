#pragma once

namespace nerrow
{

// The menders of JUCE 7's X11 code, each mending one fault of it. A test leaves one out to show
// the fault it mends.
enum class X11Mender
{
    none,
    modalWindowStack,
    unchangedConfigureFilter,
    queuedXEventPump,
    fixedSizeHints,
    windowColormapRelease,
};

// Installs every mender but the one left out; once the display is open, on the message thread,
// before the first window. Installing again adds only what is missing; without a display it
// does nothing. The program and the screen tests both start with this.
void installX11Menders(X11Mender leftOut = X11Mender::none);

} // namespace nerrow
