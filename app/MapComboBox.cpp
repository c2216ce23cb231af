/*
 * Fills the box from the item-name tables for the current mode and the control's kind, and keeps
 * one value per item.
 */
#include "app/MapComboBox.h"
#include "interp/SharedObjects.h"

#include "app/MappableButton.h"
#include "core/ItemNames.h"
#include "core/QuenPlus.h"

MapComboBox::MapComboBox() = default;

MapComboBox::~MapComboBox() = default;

int MapComboBox::getSelectedValue() const
{
    const int index = getSelectedItemIndex();
    // Both -1 (nothing selected) and an index past a list filled without values give 0.
    if (index < 0 || index >= itemValues.size())
        return 0;
    return itemValues[index];
}

void MapComboBox::fillForControl(MappableButton& button)
{
    const auto mode = QuenPlus::getInstance()->getCurrentMode();
    const auto kind = button.getKind();

    clear(juce::dontSendNotification);
    itemValues.clearQuick();
    const int count = itemCountForKind(mode, kind);
    for (int i = 0; i < count; ++i)
    {
        // Items read "0) name", "1) name" and so on. Their ids are one above their index, since
        // JUCE reserves id 0.
        addItem(juce::String(i) + ") " + itemNameForIndex(mode, kind, i), i + 1);
        itemValues.add(itemValueForIndex(mode, kind, i));
    }

    // The box is disabled only for control 1 while the mode is proTools.
    setEnabled(!(mode == DawMode::proTools && button.getId() == 1));
    setSelectedItemIndex(indexOfItemValue(mode, kind, button.getValue()),
                         juce::dontSendNotification);
}
