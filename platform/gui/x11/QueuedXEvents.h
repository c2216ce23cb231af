#pragma once

namespace nerrow
{

// Makes the program handle the X events that Xlib has read but JUCE has not seen. JUCE reads its
// X connection only when the connection's socket turns readable, yet every request that waits
// for a reply (the XGetInputFocus behind ComponentPeer::isFocused, which an open list asks many
// times a second; XGetWindowAttributes; XSync) also moves the events that have arrived meanwhile
// into Xlib's queue, where the socket no longer shows them. A click or a key read that way waits
// until some other event arrives, which in a quiet moment may be never: a list did not open on
// its click, or ignored the Return that chose an item. Looks at Xlib's queue every few
// milliseconds and hands what waits there to JUCE's own reader. Part of installX11Menders.
void installQueuedXEventPump();

} // namespace nerrow
