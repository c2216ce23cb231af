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

EnabledBoxes enabledBoxesFor(int id, DawMode mode)
{
    switch (groupOf(id))
    {
    case ControlGroup::keyBed:
        return {true, true, true, true};
    case ControlGroup::pedalsAndWheels:
        return {true, true, id != 34, id == 32};
    case ControlGroup::ordinary:
        break;
    }
    if (!isUserDefinedMode(mode))
        return {false, false, false, false};
    return {id != 19 && id != 20, id != 21, true, id == 18 || id == 20};
}

void addItems(MapComboBox& box, const juce::StringArray& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        box.addItem(texts[i], i + 1);
}

juce::String numbered(int number, const juce::String& name)
{
    return juce::String(number) + ") " + name;
}

} // namespace

void ContentComponent::deselectAllControls()
{
    for (auto* child : mixerSection.getChildren())
        if (auto* button = dynamic_cast<MappableButton*>(child))
            button->setToggleState(false, juce::dontSendNotification);
}

MappableButton* ContentComponent::getSelectedControl()
{
    for (auto* child : mixerSection.getChildren())
        if (auto* button = dynamic_cast<MappableButton*>(child))
            if (button->getToggleState())
                return button;
    return nullptr;
}

void ContentComponent::refreshControls()
{
    mixerSection.refreshFromMapping();
    if (auto* button = getSelectedControl())
        showControlSettings(button);
}

void ContentComponent::selectControl(MappableButton* button)
{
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
    const auto mode = QuenPlus::getInstance()->getCurrentMode();
    const int id = button->getId();
    const ControlKind kind = button->getKind();
    const auto group = groupOf(id);
    const int typeCode = group == ControlGroup::keyBed ? 9 : button->getMessageTypeCode();
    const bool hui = mode.isHui();

    box->clear(juce::dontSendNotification);
    box->getItemValues().clearQuick();

    int index = -1;
    if (box == &typeBox)
    {
        if (group == ControlGroup::keyBed)
        {
            addItems(*box, velocityCurveNames());
            index = pianoRecord[3];
        }
        else
        {
            const auto& names = messageTypeDisplayNames();
            for (int i = 0; i < names.size(); ++i)
                box->addItem(numbered(i + 1, names[i]), i + 1);
            if (group == ControlGroup::pedalsAndWheels || !hui)
                index = messageTypeIndexForCode(typeCode);
        }
    }
    else if (box == &channelBox)
    {
        for (int channel = 1; channel <= 16; ++channel)
            box->addItem(juce::String(channel), channel);
        if (group == ControlGroup::keyBed)
            index = pianoRecord[0] & 0x0F;
        else if (group == ControlGroup::pedalsAndWheels)
            index = pedalTable[(size_t) controlRowForId(id)][1] & 0x0F;
        else if (!hui)
            index = channelForControl(mode, id) - 1;
    }
    else if (box == &numberBox)
    {
        if (group == ControlGroup::keyBed)
        {
            addItems(*box, octaveShiftNames());
            index = pianoRecord[1] - 4;
        }
        else if (group == ControlGroup::pedalsAndWheels)
        {
            const auto& names = messageTypeItemNames(messageTypeIndexForCode(typeCode));
            for (int i = 0; i < itemNameCount; ++i)
            {
                box->addItem(numbered(i, names[i]), i + 1);
                box->getItemValues().add(i);
            }
            index = pedalTable[(size_t) controlRowForId(id)][2];
        }
        else
        {
            const int count = itemCountForKindForBox(mode, kind);
            for (int i = 0; i < count; ++i)
            {
                box->addItem(numbered(i, itemNameByMessageType(mode, kind, i, typeCode)), i + 1);
                box->getItemValues().add(itemValueForIndexForBox(mode, kind, i));
            }
            if (!hui)
                index = indexOfItemValueForBox(mode, kind, currentNumberForControl(id));
        }
    }
    else if (box == &optionBox)
    {
        if (group == ControlGroup::keyBed)
        {
            addItems(*box, transpositionNames());
            index = pianoRecord[2] - 4;
        }
        else if (group == ControlGroup::pedalsAndWheels)
        {
            addItems(*box, sustainNames());
            if (id == 32)
                index = button->getSustain();
        }
        else if (isUserDefinedMode(mode))
        {
            const auto& names = clockwiseNames();
            for (int i = 0; i < names.size(); ++i)
                box->addItem(numbered(i + 1, names[i]), i + 1);
            if (id == 18 || id == 20)
                index = button->getClockwise();
        }
    }

    box->setSelectedItemIndex(index, juce::dontSendNotification);
}

void ContentComponent::comboBoxChanged(juce::ComboBox* box)
{
    if (box == &modelBox)
    {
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
        fillSettingBox(&numberBox, button);
    }
    else if (box == &channelBox)
    {
        button->setChannel(selectedId);
    }
    else if (box == &numberBox)
    {
        if (keyBed)
            button->setOctave(selectedId + 3);
        else
            button->setValue(numberBox.getSelectedValue());
    }
    else if (box == &optionBox)
    {
        const int index = selectedId - 1;
        if (keyBed)
            button->setTransposition(index);
        else if (id == 32)
            button->setSustain(index);
        else if (id == 18 || id == 20)
            button->setClockwise(index);
    }
}
