/*
 * Shows and edits the settings of the keyboard picture's selected control. Controls fall into key
 * bed, pedals and wheels, and ordinary controls. The group and the current mode decide the
 * captions, which of the four setting boxes are enabled and what each lists. showControlSettings
 * and fillSettingBox fill the boxes from the button's stored values and select without
 * notification. comboBoxChanged writes a choice back to the selected button and refills the number
 * box when the message type changes.
 */
#include "app/ContentComponent.h"
#include "interp/SharedObjects.h"

#include "app/KeyboardPorts.h"
#include "core/ControlIds.h"
#include "core/ItemNames.h"
#include "core/MessageType.h"
#include "core/PresetTables.h"
#include "core/QuenPlus.h"

namespace
{

enum class ControlGroup
{
    keyBed,
    pedalsAndWheels,
    ordinary
};

// Key bed is tested first, so an id that both tests accept counts as key bed.
ControlGroup groupOf(int id)
{
    if (isPianoControl(id))
        return ControlGroup::keyBed;
    if (isPedalAndWheelControl(id))
        return ControlGroup::pedalsAndWheels;
    return ControlGroup::ordinary;
}

// Which of typeBox, channelBox, numberBox and optionBox may be used for a control.
struct EnabledBoxes
{
    bool type, channel, number, option;
};

// Key bed controls use every box, and pedals and wheels always allow type and channel. Ordinary
// controls are editable only in the user-defined mode, and then only where the id has no fixed
// value.
EnabledBoxes enabledBoxesFor(int id, DawMode mode)
{
    switch (groupOf(id))
    {
    case ControlGroup::keyBed:
        return {true, true, true, true};
    case ControlGroup::pedalsAndWheels:
        return {true, true, !hasFixedNumber(id), hasPedalPolarity(id)};
    case ControlGroup::ordinary:
        break;
    }
    if (!isUserDefinedMode(mode))
        return {false, false, false, false};
    return {!hasFixedMessageType(id), !hasFixedChannel(id), true, hasTurningDirection(id)};
}

// Item ids run from 1, so item index i has id i + 1.
void addItems(MapComboBox& box, const juce::StringArray& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        box.addItem(texts[i], i + 1);
}

// Number 3 gives "3) " followed by the name.
juce::String numbered(int number, const juce::String& name)
{
    return juce::String(number) + ") " + name;
}

void addNumberedItems(MapComboBox& box, const juce::StringArray& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        box.addItem(numbered(i + 1, texts[i]), i + 1);
}

// The selected control as the setting boxes read it.
struct ShownControl
{
    const MappableButton& button;
    DawMode mode;
    int id;
    ControlGroup group;
    // For key bed controls, fillSettingBox puts the note status nibble here instead of the
    // button's message type.
    int typeCode;
};

// Each fills its box for the control and returns the item index to select; -1 selects nothing.

int fillTypeBox(MapComboBox& box, const ShownControl& shown)
{
    // Key bed controls list velocity curves and select the one in pianoRecord[3]. Other controls
    // list message types, but an ordinary control in HUI mode gets no selection.
    if (shown.group == ControlGroup::keyBed)
    {
        addItems(box, velocityCurveNames());
        return pianoRecord[3];
    }
    addNumberedItems(box, messageTypeDisplayNames());
    if (shown.group == ControlGroup::pedalsAndWheels || !shown.mode.isHui())
        return messageTypeIndexForCode(shown.typeCode);
    return -1;
}

int fillChannelBox(MapComboBox& box, const ShownControl& shown)
{
    // Item id equals the channel, 1 to 16, so comboBoxChanged can store the selected id as it is.
    for (int channel = 1; channel <= 16; ++channel)
        box.addItem(juce::String(channel), channel);
    // Only the low four bits of the stored byte count: a byte of 0x25 selects index 5, the item
    // "6".
    if (shown.group == ControlGroup::keyBed)
        return pianoRecord[0] & 0x0F;
    if (shown.group == ControlGroup::pedalsAndWheels)
        return pedalTable[(size_t) controlRowForId(shown.id)][1] & 0x0F;
    if (!shown.mode.isHui())
        return channelForControl(shown.mode, shown.id) - 1;
    return -1;
}

int fillNumberBox(MapComboBox& box, const ShownControl& shown)
{
    if (shown.group == ControlGroup::keyBed)
    {
        addItems(box, octaveShiftNames());
        // A stored octave of 4 selects index 0. comboBoxChanged writes the selected id plus 3
        // back, so index 0 (id 1) stores 4 again.
        return pianoRecord[1] - 4;
    }
    if (shown.group == ControlGroup::pedalsAndWheels)
    {
        const auto& names = messageTypeItemNames(messageTypeIndexForCode(shown.typeCode));
        // Pedal and wheel items are numbered from 0 and their values equal their indices. The
        // number stored in pedalTable is therefore itself the index to select.
        for (int i = 0; i < itemNameCount; ++i)
        {
            box.addItem(numbered(i, names[i]), i + 1);
            box.getItemValues().add(i);
        }
        return pedalTable[(size_t) controlRowForId(shown.id)][2];
    }
    const auto mode = shown.mode;
    const auto kind = shown.button.getKind();
    const int count = itemCountForKindForBox(mode, kind);
    // Item values are kept in step with the items, so getSelectedValue later maps the chosen item
    // back to the number to store. The selection is found by looking up the control's current
    // number among those values.
    for (int i = 0; i < count; ++i)
    {
        box.addItem(numbered(i, itemNameByMessageType(mode, kind, i, shown.typeCode)), i + 1);
        box.getItemValues().add(itemValueForIndexForBox(mode, kind, i));
    }
    if (!mode.isHui())
        return indexOfItemValueForBox(mode, kind, currentNumberForControl(shown.id));
    return -1;
}

int fillOptionBox(MapComboBox& box, const ShownControl& shown)
{
    if (shown.group == ControlGroup::keyBed)
    {
        addItems(box, transpositionNames());
        return pianoRecord[2] - 4;
    }
    if (shown.group == ControlGroup::pedalsAndWheels)
    {
        addItems(box, sustainNames());
        return hasPedalPolarity(shown.id) ? shown.button.getSustain() : -1;
    }
    // Outside the user-defined mode, an ordinary control's option box stays empty.
    if (!isUserDefinedMode(shown.mode))
        return -1;
    addNumberedItems(box, clockwiseNames());
    return hasTurningDirection(shown.id) ? shown.button.getClockwise() : -1;
}

} // namespace

void ContentComponent::deselectAllControls()
{
    // Set without notification, so clearing the toggles fires no clicks back into buttonClicked.
    for (auto* child : mixerSection.getChildren())
        if (auto* button = dynamic_cast<MappableButton*>(child))
            button->setToggleState(false, juce::dontSendNotification);
}

// Returns the first toggled button in child order; selectControl keeps at most one toggled.
MappableButton* ContentComponent::getSelectedControl()
{
    for (auto* child : mixerSection.getChildren())
        if (auto* button = dynamic_cast<MappableButton*>(child))
            if (button->getToggleState())
                return button;
    return nullptr;
}

// When no control is selected, the setting boxes keep their last contents.
void ContentComponent::refreshControls()
{
    mixerSection.refreshFromMapping();
    if (auto* button = getSelectedControl())
        showControlSettings(button);
}

void ContentComponent::selectControl(MappableButton* button)
{
    // Clearing every toggle first leaves exactly one selected control, which getSelectedControl
    // relies on.
    deselectAllControls();
    button->setToggleState(true, juce::dontSendNotification);
    button->grabKeyboardFocus();
    showControlSettings(button);
}

void ContentComponent::showControlSettings(MappableButton* button)
{
    const int id = button->getId();
    const auto mode = QuenPlus::getInstance()->getCurrentMode();
    const auto group = groupOf(id);

    // Key bed controls reuse the type, number and option boxes for velocity curve, octave and
    // transposition; pedals and wheels use the option box for sustain.
    typeLabel.setText(group == ControlGroup::keyBed ? "Velocity Curve" : "Msg Type",
                      juce::dontSendNotification);
    messageLabel.setText(group == ControlGroup::keyBed ? "Octave" : "Message",
                         juce::dontSendNotification);
    optionLabel.setText(group == ControlGroup::keyBed            ? "Trans"
                        : group == ControlGroup::pedalsAndWheels ? "Sustain"
                                                                 : "Clockwise",
                        juce::dontSendNotification);

    const auto enabled = enabledBoxesFor(id, mode);
    typeBox.setEnabled(enabled.type);
    channelBox.setEnabled(enabled.channel);
    numberBox.setEnabled(enabled.number);
    optionBox.setEnabled(enabled.option);

    for (auto* box : {&channelBox, &typeBox, &numberBox, &optionBox})
        fillSettingBox(box, button);
}

void ContentComponent::fillSettingBox(MapComboBox* box, MappableButton* button)
{
    const int id = button->getId();
    const auto group = groupOf(id);
    const ShownControl shown{*button, QuenPlus::getInstance()->getCurrentMode(), id, group,
                             group == ControlGroup::keyBed ? StatusNibble::note
                                                           : button->getMessageTypeCode()};

    // Items and their values are both emptied, so the value list never holds entries from an
    // earlier fill.
    box->clear(juce::dontSendNotification);
    box->getItemValues().clearQuick();

    int index = -1;
    if (box == &typeBox)
        index = fillTypeBox(*box, shown);
    else if (box == &channelBox)
        index = fillChannelBox(*box, shown);
    else if (box == &numberBox)
        index = fillNumberBox(*box, shown);
    else if (box == &optionBox)
        index = fillOptionBox(*box, shown);

    // Selecting without notification keeps comboBoxChanged from writing the shown value back to
    // the button; -1 leaves nothing selected.
    box->setSelectedItemIndex(index, juce::dontSendNotification);
}

void ContentComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &modelBox)
    {
        // Ids start at 1, so no selection (id 0) gives -1 and is ignored.
        const int modelIndex = modelBox.getSelectedId() - 1;
        if (modelIndex < 0 || modelIndex >= modelCount)
            return;
        showModelPicture(modelIndex);
        QuenPlus::getInstance()->setPid(modelIndex + firstModelProductId);
        return;
    }
    if (box == &modeBox)
    {
        QuenPlus::getInstance()->setCurrentMode(modeBox.getSelectedMode());
        // The mode changes which boxes are enabled and what they list, so the selected control's
        // boxes are rebuilt.
        refreshControls();
        return;
    }

    auto* button = getSelectedControl();
    if (button == nullptr)
        return;

    const int id = button->getId();
    const bool keyBed = isPianoControl(id);
    const int selectedId = box->getSelectedId();

    if (box == &typeBox)
    {
        const int index = selectedId - 1;
        if (keyBed)
            button->setVelocityCurve(index);
        else
            button->setMessageType(messageTypeCodeForIndex(index));
        // Number items are named after the message type, so the number box is rebuilt for the new
        // type.
        fillSettingBox(&numberBox, button);
    }
    else if (box == &channelBox)
    {
        button->setChannel(selectedId);
    }
    else if (box == &numberBox)
    {
        // Reverses fillNumberBox: item id 1 stores octave 4.
        if (keyBed)
            button->setOctave(selectedId + 3);
        else
            button->setValue(numberBox.getSelectedValue());
    }
    else if (box == &optionBox)
    {
        // Key bed is checked first. For other controls the option means sustain where the id has a
        // pedal polarity, otherwise turning direction, and nothing when it has neither.
        const int index = selectedId - 1;
        if (keyBed)
            button->setTransposition(index);
        else if (hasPedalPolarity(id))
            button->setSustain(index);
        else if (hasTurningDirection(id))
            button->setClockwise(index);
    }
}
