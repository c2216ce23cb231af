/*
 * Filters, renames, counts and picks MIDI ports by name for the firmware wizard. Every function
 * reads the port list again through listedNames. The filtered lists drop duplicates and blanks and
 * pass each name through isListedMidiPort, whose answer depends on the tolerantMode and
 * automaticMode flags shared with the wizard; the counts work on the raw list. The filters and
 * display names match upgrade-mode names in exact case, the counts ignore case. The function
 * objects at the end decide among names: which port is accepted for upgrade mode, how many units
 * are present and which port stands for a product.
 */
#include "firmware/PortNameRules.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "firmware/WizardState.h"
#include "platform/MidiPorts.h"

namespace quorvale
{

namespace
{

// The system's list as it stands, duplicates and blank names included; outputs picks the output
// list, otherwise the input list.
juce::StringArray listedNames(bool outputs)
{
    auto& ports = nerrow::midiPorts();
    return outputs ? ports.getOutputNames() : ports.getInputNames();
}

// Ports of the system itself, never a device: Windows' synthesizer, ALSA's loop-back port.
bool isSystemPortName(const juce::String& name)
{
    return name.contains("Microsoft") || name.containsIgnoreCase("Midi Through");
}

// Ports a device lists besides its first one.
bool isFurtherPortName(const juce::String& name)
{
    // Case is ignored, so "midiout2" counts too; "* port ?" takes exactly one character after
    // "port ", as in "Synth port 2".
    return name.matchesWildcard("MIDIOUT*", true) || name.matchesWildcard("MIDIIN*", true) ||
           name.matchesWildcard("* port ?", true);
}

// The upgrade-mode text in any case: what the counts of upgrade-mode ports look for.
bool containsUpgradeModeText(const juce::String& name)
{
    return name.containsIgnoreCase(upgradeModePortText);
}

// A further port of a unit as the unit counts leave it out.
bool isFurtherOutputOfUnit(const juce::String& name)
{
    // Case-sensitive, with one character for the number: "MIDIOUT2 (Synth)" matches, but
    // "MIDIOUT12 (Synth)" and a bare "MIDIOUT2" do not.
    return name.matchesWildcard("MIDIOUT? (*)", false);
}

} // namespace

bool isUpgradeModePortName(const juce::String& name)
{
    return name.contains(upgradeModePortText);
}

bool isListedMidiPort(const juce::String& name, bool devicePort, bool tolerant)
{
    // Upgrade-port lists ignore tolerant here; IsAcceptedUpgradePort reads the tolerant mode from
    // the wizard state itself.
    if (!devicePort)
        return isAcceptedUpgradePort(name);

    // The system check comes before the tolerant one, so even tolerant lists leave out the
    // system's own ports.
    if (isSystemPortName(name))
        return false;

    if (tolerant)
        return true;

    return !isUpgradeModePortName(name) && !isFurtherPortName(name);
}

juce::String getPortDisplayName(const juce::String& name)
{
    return isUpgradeModePortName(name) ? juce::String(upgradeModeDisplayName) : name;
}

juce::StringArray getFilteredMidiPorts(bool outputs, bool devicePort, bool tolerant)
{
    auto names = listedNames(outputs);
    // Case-sensitive duplicates are dropped and the first is kept; removeEmptyStrings(true) also
    // drops names made only of whitespace.
    names.removeDuplicates(false);
    names.removeEmptyStrings(true);

    juce::StringArray result;
    for (const auto& name : names)
        if (isListedMidiPort(name, devicePort, tolerant))
            result.add(name);

    return result;
}

juce::StringArray getFilteredMidiPortsStrict(bool outputs, bool strict)
{
    return getFilteredMidiPorts(outputs, true, !strict);
}

juce::StringArray getMidiPortDisplayNames(bool outputs, bool devicePort, bool tolerant)
{
    juce::StringArray result;
    for (const auto& name : getFilteredMidiPorts(outputs, devicePort, tolerant))
        result.add(getPortDisplayName(name));

    return result;
}

juce::String getPortNameForDisplayName(const juce::String& displayName)
{
    // The common display name itself contains the upgrade-mode text, so it passes this check; any
    // other name is already its own port name.
    if (!isUpgradeModePortName(displayName))
        return displayName;

    // One listing for both the display names and the port names: a port that comes or goes
    // between two listings would shift the index onto another device's port.
    for (const auto& name : getFilteredMidiPorts(true, true, true))
        if (getPortDisplayName(name) == displayName)
            return name;

    return {};
}

int countMidiPortsMatching(const juce::String& text, bool outputs)
{
    int count = 0;
    // Counts the raw list, so a name listed twice counts twice.
    for (const auto& name : listedNames(outputs))
        if (name.containsIgnoreCase(text))
            ++count;

    return count;
}

int countUpgradeModeOutputs()
{
    return countMidiPortsMatching(upgradeModePortText, true);
}

int indexOfMidiPort(const juce::String& name, bool outputs)
{
    // The tolerant device list, so the index is a position in that filtered list, not in the
    // system's list; the substring test lets the first of several similar names win.
    const auto ports = getFilteredMidiPorts(outputs, true, true);
    for (int i = 0; i < ports.size(); ++i)
        if (ports[i].containsIgnoreCase(name))
            return i;

    return -1;
}

juce::String findPortNameForProduct(ProductId productId, const juce::StringArray& names)
{
    for (const auto& name : names)
        if (getProductIdFromName(name) == productId)
            return name;

    return {};
}

int countUpgradeAndTargetPorts(int productId, int weight)
{
    const ProductId product(productId);
    int upgradePorts = 0;
    int targetPorts = 0;
    for (const auto& name : listedNames(true))
    {
        if (containsUpgradeModeText(name))
            ++upgradePorts;
        if (getProductIdFromName(name) == product)
            ++targetPorts;
    }

    // Example: weight 3, two upgrade-mode ports and five of the product give 2 x 3 + min(5, 2) =
    // 8, and 8 / 3 still gives 2. A weight of 0 or 1 leaves the product out entirely.
    return upgradePorts * weight + juce::jmin(targetPorts, juce::jmax(0, weight - 1));
}

bool IsAcceptedUpgradePort::operator()(const juce::String& name) const
{
    if (isUpgradeModePortName(name))
        return true;

    // The name is lowercased and trimmed before the case-ignoring match, so blanks at either end
    // do not stop the generic name.
    return tolerantMode && !automaticMode &&
           name.toLowerCase().trim().matchesWildcard(makerPortPattern, true);
}

int CountUnitsWithProductId::operator()(int productId) const
{
    const ProductId product(productId);
    int count = 0;
    // Display names are used, so every upgrade-mode port reads as the common display name before
    // the product is looked up.
    for (const auto& name : getMidiPortDisplayNames(true, true, true))
        if (getProductIdFromName(name) == product && !isFurtherOutputOfUnit(name))
            ++count;

    return count;
}

int CountUpgradeModeUnits::operator()() const
{
    int count = 0;
    for (const auto& name : listedNames(true))
        if (containsUpgradeModeText(name) && !isFurtherOutputOfUnit(name))
            ++count;

    return count;
}

juce::String ChooseDeviceName::operator()(const juce::StringArray& names, int productId,
                                          bool allowFallback) const
{
    const ProductId product(productId);
    juce::String result;
    int best = -1;
    for (const auto& name : names)
    {
        if (getProductIdFromName(name) == product)
        {
            const int number = portNumberOfName(name);
            // A port numbered -1 never beats the starting -1, and an equal number keeps the
            // earlier port; a better-numbered product port replaces any earlier choice, a fallback
            // included.
            if (number > best)
            {
                best = number;
                result = name;
            }
        }
        else if (best == -1 && allowFallback && name.matchesWildcard(makerPortPattern, true))
        {
            result = name;
        }
    }

    return result;
}

int PortNumberOfName::operator()(const juce::String& name) const
{
    if (!name.matchesWildcard("MIDIOUT*", false))
        return 0;

    // Past the end of a bare "MIDIOUT" this reads the terminating zero, which is no digit.
    const auto c = name[7];
    return (c >= '0' && c <= '9') ? (int) (c - '0') : -1;
}

int DigitBeforeFirstDot::operator()(const juce::String& text) const
{
    const int dot = text.indexOfChar('.');
    // Covers no dot (-1) and a dot at the start (0), where no character precedes it.
    if (dot <= 0)
        return 0;

    const auto c = text[dot - 1];
    return (c >= '0' && c <= '9') ? (int) (c - '0') : 0;
}

} // namespace quorvale
