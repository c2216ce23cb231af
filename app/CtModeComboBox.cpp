/*
 * Fills the control-mode chooser from the DawMode display names and turns the selected item back
 * into a mode. Modes with an empty display name get no item, and each item id is the mode value
 * plus 1.
 */
#include "app/CtModeComboBox.h"
#include "interp/SharedObjects.h"

#include "core/QuenPlus.h"

namespace
{

// Item index to mode.
constexpr int modesByItemIndex[dawModeCount] = {
    DawMode::nuendo,      DawMode::cubase,   DawMode::logic,       DawMode::samplitude,
    DawMode::abletonLive, DawMode::proTools, DawMode::userDefined, DawMode::reaper,
    DawMode::studioOne,   DawMode::reason,   DawMode::bitwig};

} // namespace

CtModeComboBox::CtModeComboBox()
{
    for (int mode = 0; mode < dawModeCount; ++mode)
    {
        const auto displayName = DawMode(mode).getDisplayName();
        if (displayName.isNotEmpty())
            addItem(juce::String(mode + 1) + ") " + displayName, mode + 1);
    }
    setSelectedItemIndex(QuenPlus::getInstance()->getCurrentMode().getValue(),
                         juce::dontSendNotification);
}

CtModeComboBox::~CtModeComboBox() = default;

DawMode CtModeComboBox::getSelectedMode() const
{
    // The item index is mapped through modesByItemIndex rather than cast straight to a mode.
    const int index = getSelectedItemIndex();
    if (index < 0 || index >= dawModeCount)
        return DawMode::cubase;
    return modesByItemIndex[index];
}
