#pragma once

#include <juce_core/juce_core.h>

namespace nerrow
{

// The folder of one program's single-instance lock and socket: the user's own, mode 0700, so
// that other users can neither create those names first nor reach them. It lies in
// $XDG_RUNTIME_DIR, or else in the user's cache folder ($XDG_CACHE_HOME or ~/.cache); a base
// folder that is not the user's, or that others may write to, is passed over. What other users
// left in the folder is removed before it is given out, and a folder where that cannot be done
// is passed over too. An invalid File when there is none.
juce::File instanceFolder(const juce::String& instanceName);

} // namespace nerrow
