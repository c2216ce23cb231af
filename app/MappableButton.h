#pragma once

#include "core/ControlKind.h"
#include "core/PresetTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One control on the keyboard picture. Its values refer to the properties of the control's tree
// in the current mapping, so the editor reads and writes the mapping through them; the setters
// also write the matching bytes of the device image. Its toggle state marks the selected
// control; a click does not change it.
class MappableButton : public juce::TextButton
{
public:
    explicit MappableButton(const juce::String& componentName = {});
    ~MappableButton() override;

    // Refers the values to the control's properties: type and channel always, curve, octave
    // and transposition for the key bed, else the number, and sustain (control 32) or turning
    // direction (18 and 20). Values not named keep their earlier source.
    void bindToControl(juce::ValueTree control);

    void setKind(ControlKind newKind) { kind = newKind; }

    // -1 before the first binding, 0 when bound to an empty tree.
    int getId() const { return boundId; }
    ControlKind getKind() const { return kind; }
    int getValue() const;
    int getClockwise() const;
    int getSustain() const;

    // The status nibble of the "type" property: 9, 11, 12 or 14; 9 for any other text.
    int getMessageTypeCode() const;

    void setChannel(int channel);
    void setVelocityCurve(int curveIndex);
    void setClockwise(int direction);
    void setMessageType(int typeCode);
    void setOctave(int octaveCode);
    void setSustain(int polarity);
    void setTransposition(int transpositionIndex);
    void setValue(int number);

private:
    // The device record this control's channel, type and number go to: its pedal row, or its
    // User Defined row while that mode is current; null for the key bed and for anything else.
    ControlRecord* editableRecord() const;

    int boundId = -1;
    ControlKind kind{ControlKind::none};
    juce::Value typeValue{juce::var(0)};
    juce::Value chanValue;
    juce::Value valueValue{juce::var(0)};
    juce::Value clockwiseValue;
    juce::Value sustainValue;
    juce::Value curveValue;
    juce::Value octaveValue;
    juce::Value transpositionValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MappableButton)
};
