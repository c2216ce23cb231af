#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvale
{

// The About box of the firmware upgrader's panels: name, version and build, and the rights
// notice.
void showUpgraderAbout(juce::StringRef appName, juce::StringRef appVersion,
                       juce::StringRef releaseYears, juce::Component* associatedComponent);

} // namespace quorvale
