#pragma once

#include "core/Mapping.h"
#include "core/PresetTables.h"

// Writes stored mapping values into the device tables, byte by byte as the editor's setters
// write them, so that what the editor shows and what the next transfer sends agree.

// Whether the values a control holds fit the device bytes: channel 1 to 16, number 0 to 127,
// curve 0 to 6, octave and transposition codes 4 to 16, sustain and clockwise 0 or 1. Absent
// properties fit.
bool controlValuesFit(const juce::ValueTree& control);

// Pedal polarity 0 ("by treading") or 1 ("by loosening") as the value pair of a pedal row.
void writeSustainPair(ControlRecord& row, int polarity);

// Turning direction 0 ("Yes") or 1 ("No") as the value pair of a row.
void writeClockwisePair(ControlRecord& row, int direction);

// The key bed (channel, curve, octave, transposition) and the pedals and wheels (type, channel,
// number, and the sustain pedal's polarity). A control absent from the map, or whose values do not
// fit, keeps its bytes.
void writeKeyBedAndPedals(const Mapping& map);

// Controls 1 to 21 and 23 of a User Defined map (type, channel, number, and the turning
// direction of 18 and 20). Control 22 shares control 1's row and is not written.
void writeUserDefinedControls(const Mapping& map);
