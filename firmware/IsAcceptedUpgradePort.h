#pragma once

#include <juce_core/juce_core.h>

namespace quorvale
{

// A port the wizard may open as a device's upgrade-mode port: one in upgrade mode, or, in the
// tolerant mode outside the automatic mode, also one under the maker's generic name.
class IsAcceptedUpgradePort
{
public:
    bool operator()(const juce::String& name) const;
};

inline constexpr IsAcceptedUpgradePort isAcceptedUpgradePort{};

} // namespace quorvale
