/*
 * Wraps a "map" ValueTree holding the mode, the display name and a controls child with one child
 * per control id. Constructors that build a new map first lay down controlCount plain controls
 * (note, channel 1, number 0) under Cubase. restoreDefaults then reloads the preset tables for the
 * map's mode and overwrites each control's type, channel, number and sustain or clockwise value.
 * The wrapping constructor takes an existing tree as it is. Controls are found by child position
 * or by id, and the listing methods sort by id.
 */
#include "core/Mapping.h"
#include "interp/SharedObjects.h"

#include "core/ControlIds.h"
#include "core/ControlKind.h"
#include "core/MappingKeys.h"
#include "core/MessageType.h"
#include "core/PresetTables.h"
#include "core/QuenPlus.h"

#include <algorithm>

namespace
{

void sortById(juce::Array<juce::ValueTree>& controls)
{
    // Ids compare as ints, so 10 sorts after 9; std::sort is not stable, so controls with equal
    // ids may come in any order.
    std::sort(controls.begin(), controls.end(),
              [](const juce::ValueTree& a, const juce::ValueTree& b)
              { return (int) a[MappingKeys::id] < (int) b[MappingKeys::id]; });
}

} // namespace

Mapping::Mapping() : tree(MappingKeys::map)
{
    createDefaultControls();
    restoreDefaults();
}

Mapping::Mapping(DawMode mode) : tree(MappingKeys::map)
{
    createDefaultControls();
    QuenPlus::getInstance();
    // createDefaultControls has just set Cubase. Mode and name are overwritten before
    // restoreDefaults reads them, so tables and controls follow the given mode.
    setProperty(MappingKeys::mode, mode.toString(), nullptr);
    setProperty(MappingKeys::name, mode.getDisplayName(), nullptr);
    restoreDefaults();
}

// Shares the given tree and creates nothing. getNumControls still reports controlCount whatever
// the tree holds.
Mapping::Mapping(const juce::ValueTree& treeToWrap) : tree(treeToWrap) {}

DawMode Mapping::getMode() const
{
    // A missing or unknown mode property reads as Cubase.
    return DawMode(getProperty(MappingKeys::mode).toString());
}

juce::ValueTree Mapping::getControl(int index) const
{
    return getChildWithName(MappingKeys::controls).getChild(index);
}

juce::ValueTree Mapping::getControlWithId(int id) const
{
    // Returns an invalid tree when no control carries the id.
    return getChildWithName(MappingKeys::controls).getChildWithProperty(MappingKeys::id, id);
}

void Mapping::getControlsByKind(juce::Array<juce::ValueTree>& buttons,
                                juce::Array<juce::ValueTree>& pedalsAndWheels,
                                juce::Array<juce::ValueTree>& jogWheels,
                                juce::Array<juce::ValueTree>& faders,
                                juce::Array<juce::ValueTree>& pianos) const
{
    for (const auto& control : getChildWithName(MappingKeys::controls))
    {
        // Any kind other than the four cased here goes to buttons.
        switch (ControlKind(control[MappingKeys::kind].toString()).getValue())
        {
        case ControlKind::piano:
            pianos.add(control);
            break;
        case ControlKind::pedalAndWheel:
            pedalsAndWheels.add(control);
            break;
        case ControlKind::jogWheel:
            jogWheels.add(control);
            break;
        case ControlKind::fader:
            faders.add(control);
            break;
        default:
            buttons.add(control);
            break;
        }
    }

    // The arrays are appended to, not cleared, and each whole array is sorted, including anything
    // the caller had put in.
    for (auto* array : {&buttons, &pedalsAndWheels, &jogWheels, &faders, &pianos})
        sortById(*array);
}

void Mapping::getSortedControls(juce::Array<juce::ValueTree>& controls) const
{
    for (const auto& control : getChildWithName(MappingKeys::controls))
        controls.add(control);
    sortById(controls);
}

int Mapping::getNumControls() const
{
    return controlCount;
}

void Mapping::createDefaultControls()
{
    QuenPlus::getInstance();

    setProperty(MappingKeys::mode, DawMode(DawMode::cubase).toString(), nullptr);
    setProperty(MappingKeys::name, DawMode(DawMode::cubase).getDisplayName(), nullptr);

    auto controls = tree.getOrCreateChildWithName(MappingKeys::controls, nullptr);
    // Clearing first means repeated calls leave exactly controlCount controls, with id n at
    // position n - 1.
    controls.removeAllChildren(nullptr);

    for (int id = 1; id <= controlCount; ++id)
    {
        juce::ValueTree control("control");
        control.setProperty(MappingKeys::id, id, nullptr);
        control.setProperty(MappingKeys::kind, ControlKind(controlKindForId(id)).toString(),
                            nullptr);
        control.setProperty(MappingKeys::type, MessageType(MessageType::note).toString(), nullptr);
        control.setProperty(MappingKeys::chan, 1, nullptr);
        control.setProperty(MappingKeys::value, 0, nullptr);
        controls.addChild(control, id - 1, nullptr);
    }
}

void Mapping::restoreDefaults()
{
    const auto mode = getMode();
    // The tables are reloaded for the tree's current mode before the controls are rewritten.
    restorePresetTables(mode);

    for (int i = 0; i < getNumControls(); ++i)
    {
        auto control = getControl(i);
        if (!control.isValid())
            continue;

        // Falls back to position + 1 when the id is missing, matching the layout
        // createDefaultControls builds.
        const int id = control.getProperty(MappingKeys::id, i + 1);
        control.setProperty(MappingKeys::type,
                            messageTypeNameForCode(messageTypeForControl(mode, id)), nullptr);
        control.setProperty(MappingKeys::chan, channelForControl(mode, id), nullptr);
        control.setProperty(MappingKeys::value, defaultValueForControl(mode, id), nullptr);

        // Because of the else, an id with pedal polarity never gets a clockwise value here.
        if (hasPedalPolarity(id))
            control.setProperty(MappingKeys::sustain, defaultSustainForControl(mode, id), nullptr);
        else if (hasTurningDirection(id))
            control.setProperty(MappingKeys::clockwise, clockwiseForControl(mode, id), nullptr);
    }
}

void Mapping::reset()
{
    // Keeps the mode and name and rewrites tables and controls for that mode.
    restoreDefaults();
}
