#pragma once

namespace nerrow
{

// Handles the JUCE messages and window events already waiting, without waiting for more, when
// called on the message thread; does nothing elsewhere. JUCE's own dispatch loop sleeps a whole
// millisecond whenever nothing is waiting, which the many 1 ms pauses of the device protocols
// cannot afford. Bounded, since handling a message may post another.
void dispatchPendingMessages();

} // namespace nerrow
