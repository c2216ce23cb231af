#pragma once

#include <juce_core/juce_core.h>

namespace quorvale
{

// What the Connect step makes of the device the user chose.
struct ConnectDecision
{
    enum class Outcome
    {
        // The wizard goes on with the product id.
        chosen,
        // The error text is shown.
        refused,
        // Units are in upgrade mode: the user is offered to take them out of it.
        askToLeave
    };

    Outcome outcome;
    int productId = 0;
    juce::String errorText;
};

// Decides on the chosen port name and the product it names (2000 for none), from the ports
// present and the wizard's modes. launchPid is the product the wizard was opened for;
// previousPid the one before the last variant switch.
ConnectDecision decideOnChosenDevice(const juce::String& deviceName, int chosenProductId,
                                     int launchPid, int previousPid);

} // namespace quorvale
