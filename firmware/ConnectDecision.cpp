/*
 * Turns the chosen port and its product into one of three outcomes. An unidentified product is
 * judged by the port name and tolerant mode; an identified one by the upgrade-mode ports present,
 * the launch product and the count of ports with the same name.
 */
#include "firmware/ConnectDecision.h"
#include "interp/SharedObjects.h"

#include "core/ProductId.h"
#include "firmware/PortNameRules.h"
#include "firmware/WizardState.h"
#include "firmware/WizardTexts.h"

namespace quorvale
{

namespace
{

ConnectDecision chosen(int productId)
{
    return {ConnectDecision::Outcome::chosen, productId, {}};
}

ConnectDecision refused(const char* text)
{
    return {ConnectDecision::Outcome::refused, 0, text};
}

ConnectDecision askToLeave()
{
    return {ConnectDecision::Outcome::askToLeave, 0, {}};
}

} // namespace

ConnectDecision decideOnChosenDevice(const juce::String& deviceName, int chosenProductId,
                                     int launchPid, int previousPid)
{
    const int upgradePorts = countUpgradeModeOutputs();
    const int namePorts = countMidiPortsMatching(deviceName, true);
    // An unidentified unit is taken as the previous product when any product is accepted, else as
    // the launch product.
    const int unidentifiedChoice = acceptAnyProduct ? previousPid : launchPid;

    if (!ProductId(chosenProductId).isValid())
    {
        if (isUpgradeModePortName(deviceName))
        {
            if (!tolerantMode)
                return askToLeave();
            return upgradePorts > 1 ? refused(wizardText::onlyOneDevice)
                                    : chosen(unidentifiedChoice);
        }
        if (tolerantMode && deviceName.matchesWildcard(makerPortPattern, true))
            return chosen(unidentifiedChoice);
        return refused(wizardText::unknownDevice);
    }

    // Checked before the product match: any upgrade-mode port, even another product's, leads to
    // the offer to leave that mode.
    if (upgradePorts > 0)
        return askToLeave();
    if (!acceptAnyProduct && chosenProductId != launchPid)
        return refused(wizardText::otherProduct);
    return namePorts > 1 ? refused(wizardText::onlyOneDevice) : chosen(chosenProductId);
}

} // namespace quorvale
