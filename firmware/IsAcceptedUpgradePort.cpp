/*
 * Accepts a port name when it reads as an upgrade-mode port, or, only in the tolerant
 * non-automatic mode, when its trimmed lowercase form matches the maker's pattern.
 */
#include "firmware/IsAcceptedUpgradePort.h"
#include "interp/SharedObjects.h"

#include "firmware/PortNameRules.h"
#include "firmware/WizardState.h"

namespace quorvale
{

bool IsAcceptedUpgradePort::operator()(const juce::String& name) const
{
    if (isUpgradeModePortName(name))
        return true;

    return tolerantMode && !automaticMode &&
           name.toLowerCase().trim().matchesWildcard(makerPortPattern, true);
}

} // namespace quorvale
