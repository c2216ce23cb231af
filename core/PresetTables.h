#pragma once

#include "core/DawMode.h"

#include <juce_core/juce_core.h>

#include <array>

// The keyboard receives a byte image of its controls, not the mapping trees. These process-wide
// tables hold that image (the key-bed record, the pedal-and-wheel table and the User Defined
// table) and the fixed assignments of the other Mackie Control modes, which the editor shows.
// Only the message thread touches them.

// One control: [0] a device flag in the high half-byte, the message-type code in the low one;
// [1] the MIDI status byte; [2] the number; [3] and [4] a value pair whose order carries the
// pedal polarity or the turning direction; [5] 0xF0 in the two pedal rows, else 0.
using ControlRecord = std::array<juce::uint8, 6>;

// [0] status byte 0x90 | channel - 1; [1] octave code; [2] transposition code (both index + 4,
// 8 meaning no shift); [3] velocity-curve index; [4] 0xF0.
using KeyBedRecord = std::array<juce::uint8, 5>;

using HuiEntry = std::array<juce::uint8, 3>;

constexpr int modeTableRowCount = 25;
constexpr int userDefinedTableRowCount = 27;
constexpr int pedalTableRowCount = 4;
constexpr int huiTableEntryCount = 128;

using ModeTable = std::array<ControlRecord, modeTableRowCount>;

extern KeyBedRecord pianoRecord;

// Controls 32 to 35 in id order: sustain pedal, expression pedal, pitch wheel, modulation wheel.
extern std::array<ControlRecord, pedalTableRowCount> pedalTable;

// Zero-filled until the first restore in a Mackie Control mode.
extern std::array<ControlRecord, userDefinedTableRowCount> userDefinedTable;
extern ModeTable cubaseTable;
// Shared by Nuendo and Pro Tools.
extern ModeTable nuendoTable;

// Indexed by a HUI item; zero until the first restore in the Pro Tools mode.
extern std::array<HuiEntry, huiTableEntryCount> huiTable;

// The rows of each mode's table, by mode. A mode outside 0 to 10 reads Cubase's table.
class PresetTables
{
public:
    const ControlRecord* operator[](DawMode mode) const;
};

extern const PresetTables presetTables;

// The row of a control id: ids 1 to 21 rows 0 to 20, ids 23 to 25 rows 22 to 24, the pedals and
// wheels rows 0 to 3 of pedalTable; 0 for every other id. Row 21 belongs to no control.
struct ControlRowForId
{
    int operator()(int id) const;
};

inline constexpr ControlRowForId controlRowForId{};

// Puts back the factory contents for a mode: in the Pro Tools mode the HUI table alone, in
// every other mode everything else (which loses the User Defined edits).
void restorePresetTables(DawMode mode);

// Every table restorePresetTables writes, as it is on construction; put back on destruction.
class PresetTablesSnapshot
{
public:
    PresetTablesSnapshot();
    ~PresetTablesSnapshot();

    PresetTablesSnapshot(const PresetTablesSnapshot&) = delete;
    PresetTablesSnapshot& operator=(const PresetTablesSnapshot&) = delete;

private:
    KeyBedRecord keyBed;
    std::array<ControlRecord, pedalTableRowCount> pedals;
    std::array<ControlRecord, userDefinedTableRowCount> userDefined;
    ModeTable cubase;
    ModeTable nuendo;
    std::array<HuiEntry, huiTableEntryCount> hui;
};

// What the tables say about a control: channel 1 to 16 and type code. In the Pro Tools mode the
// ordinary controls are controllers on channel 1.
int channelForControl(DawMode mode, int id);
int messageTypeForControl(DawMode mode, int id);

// Turning direction of controls 18 and 20: 1 ("No") when the second byte of the value pair is
// 0, as in 64 then 0 but also in a zero-filled row; else 0, and 0 for every other control.
int clockwiseForControl(DawMode mode, int id);

// Pedal polarity of the factory sustain pedal for control 32, else 0.
int defaultSustainForControl(DawMode mode, int id);

// The number byte of a button's row in a Mackie Control mode's table.
int modeDefaultNumber(DawMode mode, int buttonIndex);

// A control's "value" after a restore: the number byte of its row (its pedalTable row for the
// pedals and wheels); in the Pro Tools mode a button's row number; 0 for the key bed, and for
// the other controls in the Pro Tools mode. Saving and loading a mapping leaves the image as it
// is.
int defaultValueForControl(DawMode mode, int id);

// The number byte of the control's row in the table of the service's current mode; the kind
// is not looked at, so the key bed and the pedals read rows of that table too.
int currentNumberForControl(int id);
