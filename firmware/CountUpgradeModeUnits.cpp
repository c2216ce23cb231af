/*
 * Counts output names holding the upgrade-mode text in any letter case, and drops a unit's further
 * ports by a case-sensitive pattern.
 */
#include "firmware/CountUpgradeModeUnits.h"
#include "interp/SharedObjects.h"

#include "firmware/PortNameRules.h"
#include "platform/MidiPorts.h"

namespace quorvale
{

int CountUpgradeModeUnits::operator()() const
{
    int count = 0;
    for (const auto& name : nerrow::midiPorts().getOutputNames())
        if (name.containsIgnoreCase(upgradeModePortText) &&
            !name.matchesWildcard("MIDIOUT? (*)", false))
            ++count;

    return count;
}

} // namespace quorvale
