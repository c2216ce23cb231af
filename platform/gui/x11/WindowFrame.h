#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace nerrow
{

// The frame (title bar and borders, in physical pixels) that the window manager will put around
// the peer's window, which is not shown yet: asked for with _NET_REQUEST_FRAME_EXTENTS and read
// from the _NET_FRAME_EXTENTS it sets in answer. Empty where there is no window manager, where
// it does not answer such requests, or where it once gave no answer within seconds. Waits for
// the answer without running the message loop. On the message thread.
std::optional<juce::BorderSize<int>> askWindowManagerForFrame(juce::ComponentPeer& peer);

} // namespace nerrow
