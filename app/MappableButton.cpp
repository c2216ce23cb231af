/*
 * Binds a picture button to one control's properties through juce::Value, so assigning a value
 * writes the shared mapping tree. It also mirrors each edit into the device image's bytes. The key
 * bed goes to pianoRecord, and pedals and wheels go to their pedalTable row in every mode. Other
 * controls go to their userDefinedTable row only while User Defined is the current mode. The
 * nibble helpers put a type or channel into one half of a byte and keep the other half.
 */
#include "app/MappableButton.h"
#include "interp/SharedObjects.h"

#include "core/ControlIds.h"
#include "core/DawMode.h"
#include "core/ImageWriter.h"
#include "core/MappingKeys.h"
#include "core/MessageType.h"
#include "core/QuenPlus.h"

namespace
{

// The mode is read at each call, so a change of mode takes effect on the next edit.
bool isUserDefinedCurrent()
{
    return QuenPlus::getInstance()->getCurrentMapping().getMode() == DawMode::userDefined;
}

juce::uint8 withLowHalf(juce::uint8 byte, int low)
{
    // For example withLowHalf(0x93, 4) gives 0x94, which is channel 5 in the low nibble.
    return (juce::uint8)((byte & 0xF0) | (low & 0x0F));
}

juce::uint8 withHighHalf(juce::uint8 byte, int high)
{
    // For example withHighHalf(0x94, 11) gives 0xB4, keeping the channel nibble.
    return (juce::uint8)(((high & 0x0F) << 4) | (byte & 0x0F));
}

} // namespace

MappableButton::MappableButton(const juce::String& componentName) : juce::TextButton(componentName)
{
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffadff2f));
}

MappableButton::~MappableButton() = default;

void MappableButton::bindToControl(juce::ValueTree control)
{
    boundId = (int) control.getProperty(MappingKeys::id);
    typeValue.referTo(control.getPropertyAsValue(MappingKeys::type, nullptr));
    chanValue.referTo(control.getPropertyAsValue(MappingKeys::chan, nullptr));
    // The key bed returns before valueValue is rebound, so that value keeps whatever it referred
    // to before.
    if (isPianoControl(boundId))
    {
        octaveValue.referTo(control.getPropertyAsValue(MappingKeys::octave, nullptr));
        transpositionValue.referTo(control.getPropertyAsValue(MappingKeys::transposition, nullptr));
        curveValue.referTo(control.getPropertyAsValue(MappingKeys::curve, nullptr));
        return;
    }
    valueValue.referTo(control.getPropertyAsValue(MappingKeys::value, nullptr));
    if (hasPedalPolarity(boundId))
        sustainValue.referTo(control.getPropertyAsValue(MappingKeys::sustain, nullptr));
    else if (hasTurningDirection(boundId))
        clockwiseValue.referTo(control.getPropertyAsValue(MappingKeys::clockwise, nullptr));
}

int MappableButton::getValue() const
{
    return (int) valueValue.getValue();
}

int MappableButton::getClockwise() const
{
    return (int) clockwiseValue.getValue();
}

int MappableButton::getSustain() const
{
    return (int) sustainValue.getValue();
}

int MappableButton::getMessageTypeCode() const
{
    return messageTypeCodeForIndex(MessageType(typeValue.toString()).getIndex());
}

ControlRecord* MappableButton::editableRecord() const
{
    if (isPedalAndWheelControl(boundId))
        return &pedalTable[(size_t) controlRowForId(boundId)];
    // A button bound to no control (a mapping that lacks it) has no row: writing row 0 would
    // change control 1's bytes behind the user's back.
    if (boundId >= 1 && !isPianoControl(boundId) && isUserDefinedCurrent())
        return &userDefinedTable[(size_t) controlRowForId(boundId)];
    return nullptr;
}

void MappableButton::setChannel(int channel)
{
    if (isPianoControl(boundId))
        pianoRecord[0] = withLowHalf(pianoRecord[0], channel - 1);
    else if (auto* record = editableRecord())
        (*record)[1] = withLowHalf((*record)[1], channel - 1);
    chanValue = channel;
}

void MappableButton::setMessageType(int typeCode)
{
    // The type code goes to the low nibble of byte 0 and the high nibble of byte 1. With channel 5
    // and code 11, byte 1 becomes 0xB4.
    if (auto* record = editableRecord())
    {
        (*record)[0] = withLowHalf((*record)[0], typeCode);
        (*record)[1] = withHighHalf((*record)[1], typeCode);
    }
    typeValue = messageTypeNameForCode(typeCode);
}

void MappableButton::setValue(int number)
{
    if (auto* record = editableRecord())
        (*record)[2] = (juce::uint8) number;
    valueValue = number;
}

void MappableButton::setVelocityCurve(int curveIndex)
{
    pianoRecord[3] = (juce::uint8) curveIndex;
    curveValue = curveIndex;
}

void MappableButton::setOctave(int octaveCode)
{
    pianoRecord[1] = (juce::uint8) octaveCode;
    octaveValue = octaveCode;
}

void MappableButton::setTransposition(int transpositionIndex)
{
    // The byte and the property both keep the index plus 4: index -4 stores 0 and index 0 stores
    // 4.
    pianoRecord[2] = (juce::uint8)(transpositionIndex + 4);
    transpositionValue = transpositionIndex + 4;
}

void MappableButton::setSustain(int polarity)
{
    // Written to the pedal row in every mode, unlike the turning direction.
    writeSustainPair(pedalTable[(size_t) controlRowForId(boundId)], polarity);
    sustainValue = polarity;
}

void MappableButton::setClockwise(int direction)
{
    // Only the User Defined row holds a direction. In other modes only the property changes.
    if (boundId >= 1 && isUserDefinedCurrent())
        writeClockwisePair(userDefinedTable[(size_t) controlRowForId(boundId)], direction);
    clockwiseValue = direction;
}
