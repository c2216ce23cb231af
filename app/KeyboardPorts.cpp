/*
 * Narrows the system's MIDI output names to the supported ones by case-insensitive substring
 * tests, and maps the product ids 133 to 137 to places in the model chooser. selectedDeviceName is
 * the one shared record of the user's choice.
 */
#include "app/KeyboardPorts.h"
#include "interp/SharedObjects.h"

#include "core/ProductCatalogue.h"
#include "platform/MidiPorts.h"

namespace
{

constexpr int lastModelProductId = 137;

} // namespace

juce::String selectedDeviceName;

bool isSupportedDeviceName(const juce::String& name)
{
    return (name.containsIgnoreCase("Tessark") &&
            (name.containsIgnoreCase("S VST") || name.containsIgnoreCase("S (Ambrel III)"))) ||
           (name.containsIgnoreCase("quorvale") && name.containsIgnoreCase("midi"));
}

juce::StringArray getSupportedDeviceNames()
{
    auto names = nerrow::midiPorts().getOutputNames();
    // Removes exact duplicates only, comparing case-sensitively and keeping each name's first
    // place.
    names.removeDuplicates(false);
    juce::StringArray supported;
    for (const auto& name : names)
        if (!name.trim().isEmpty() && isSupportedDeviceName(name))
            supported.add(name);
    return supported;
}

juce::String findConnectedDeviceName()
{
    for (const auto& name : getSupportedDeviceNames())
        if (isSupportedProductId(getProductIdFromName(name).valueOrNone()))
            return name;
    return {};
}

bool isSupportedProductId(int productId)
{
    return productId >= firstModelProductId && productId <= lastModelProductId;
}

int modelIndexForProductId(int productId)
{
    // For example 135 gives 2, while 140 gives 0, the same place as 133.
    return isSupportedProductId(productId) ? productId - firstModelProductId : 0;
}
