/*
 * Holds the keyboard's byte image and the fixed per-mode tables. Factory data is constexpr, and
 * makeModeTable assembles each fixed mode's 25 rows at compile time from 23 shared rows, optional
 * Reason overrides and two last rows. The six mutable globals are rewritten by restorePresetTables
 * and saved and put back by PresetTablesSnapshot. The query functions find a control's row through
 * controlRowForId and read one byte of it: from pedalTable for pedals and wheels, from the key-bed
 * record for the key bed, and otherwise from the mode's table through presetTables.
 */
#include "core/PresetTables.h"
#include "interp/SharedObjects.h"

#include "core/ControlIds.h"
#include "core/ControlKind.h"
#include "core/MessageType.h"
#include "core/QuenPlus.h"

namespace
{

// Channels are read as the low half-byte plus one, so 0x90 puts the key bed on channel 1.
constexpr KeyBedRecord factoryKeyBed = {0x90, 0x08, 0x08, 0x00, 0xF0};

// channelForControl reads row 0's 0xB0 as channel 1, and messageTypeForControl reads its 0x0B as
// type 11.
constexpr std::array<ControlRecord, pedalTableRowCount> factoryPedalRows = {{
    {0x0B, 0xB0, 0x40, 0x00, 0x7F, 0xF0},
    {0x0B, 0xB0, 0x0B, 0x00, 0x7F, 0xF0},
    {0x0E, 0xE0, 0x01, 0x00, 0x00, 0x00},
    {0x0B, 0xB0, 0x01, 0x00, 0x00, 0x00},
}};

// Rows 0 to 22, the same in every Mackie Control mode but Reason.
// clang-format off
constexpr ControlRecord factoryRows[] = {
    {0x19, 0x90, 0x32, 0x7F, 0x00, 0x00}, // row 0, control 1
    {0x19, 0x90, 0x4A, 0x7F, 0x00, 0x00}, // row 1, control 2
    {0x19, 0x90, 0x4B, 0x7F, 0x00, 0x00}, // row 2, control 3
    {0x19, 0x90, 0x5B, 0x7F, 0x00, 0x00}, // row 3, control 4
    {0x19, 0x90, 0x5C, 0x7F, 0x00, 0x00}, // row 4, control 5
    {0x19, 0x90, 0x56, 0x7F, 0x00, 0x00}, // row 5, control 6
    {0x19, 0x90, 0x5D, 0x7F, 0x00, 0x00}, // row 6, control 7
    {0x19, 0x90, 0x5E, 0x7F, 0x00, 0x00}, // row 7, control 8
    {0x19, 0x90, 0x5F, 0x7F, 0x00, 0x00}, // row 8, control 9
    {0x19, 0x90, 0x17, 0x7F, 0x00, 0x00}, // row 9, control 10
    {0x19, 0x90, 0x00, 0x7F, 0x00, 0x00}, // row 10, control 11
    {0x19, 0x90, 0x17, 0x7F, 0x00, 0x00}, // row 11, control 12
    {0x19, 0x90, 0x08, 0x7F, 0x00, 0x00}, // row 12, control 13
    {0x19, 0x90, 0x2E, 0x7F, 0x00, 0x00}, // row 13, control 14
    {0x19, 0x90, 0x10, 0x7F, 0x00, 0x00}, // row 14, control 15
    {0x19, 0x90, 0x2F, 0x7F, 0x00, 0x00}, // row 15, control 16
    {0x19, 0x90, 0x20, 0x7F, 0x00, 0x00}, // row 16, control 17
    {0x1B, 0xB0, 0x10, 0x00, 0x40, 0x00}, // row 17, control 18
    {0x0C, 0xC0, 0x00, 0x00, 0x00, 0x00}, // row 18, control 19
    {0x1B, 0xB0, 0x3C, 0x00, 0x40, 0x00}, // row 19, control 20
    {0x1E, 0xE0, 0x1C, 0x00, 0x00, 0x00}, // row 20, control 21
    {0x0E, 0xE0, 0x01, 0x00, 0x00, 0x00}, // row 21, no control
    {0x0B, 0xB0, 0x01, 0x00, 0x00, 0x00}, // row 22, control 23
};
// clang-format on

constexpr int sharedRowCount = 23;
static_assert(std::size(factoryRows) == sharedRowCount);

// A Reason row that replaces the shared factory row at the same index; the index must be below 25.
struct RowOverride
{
    int row;
    ControlRecord record;
};

// Only the number byte differs from the shared rows; for example, row 5 carries 0x59 where the
// others carry 0x56.
constexpr RowOverride reasonRows[] = {
    {5, {0x19, 0x90, 0x59, 0x7F, 0x00, 0x00}},  {9, {0x19, 0x90, 0x60, 0x7F, 0x00, 0x00}},
    {11, {0x19, 0x90, 0x61, 0x7F, 0x00, 0x00}}, {13, {0x19, 0x90, 0x30, 0x7F, 0x00, 0x00}},
    {15, {0x19, 0x90, 0x31, 0x7F, 0x00, 0x00}},
};

// Rows 23 and 24 (controls 24 and 25).
using LastRows = std::array<ControlRecord, 2>;

// Nuendo, Pro Tools, Cubase and User Defined.
constexpr LastRows steinbergLastRows = {{
    {0x19, 0x90, 0x2A, 0x7F, 0x00, 0x00},
    {0x19, 0x90, 0x2C, 0x7F, 0x00, 0x00},
}};

// Ableton Live, Reaper, Studio One, Reason and Bitwig.
constexpr LastRows otherLastRows = {{
    {0x19, 0x90, 0x30, 0x7F, 0x00, 0x00},
    {0x19, 0x90, 0x31, 0x7F, 0x00, 0x00},
}};

// Logic and Samplitude.
constexpr LastRows zeroLastRows = {};

// Rows 25 and 26 of the User Defined table, which belong to no control.
constexpr LastRows userDefinedExtraRows = {{
    {0x19, 0x90, 0x2A, 0x7F, 0x00, 0x00},
    {0x19, 0x90, 0x29, 0x7F, 0x00, 0x00},
}};

// clang-format off
constexpr HuiEntry factoryHuiEntries[] = {
    /*  1 */ {0x00, 0x0B, 0x42}, {0x00, 0xF7, 0xF7}, {0x00, 0x1A, 0x44}, {0x00, 0x1A, 0x43},
    /*  5 */ {0x00, 0x09, 0x42}, {0x00, 0x09, 0x43}, {0x00, 0x09, 0x45}, {0x00, 0x1A, 0x41},
    /*  9 */ {0x00, 0x0C, 0x40}, {0x00, 0x0B, 0x47}, {0x00, 0x18, 0x42}, {0x00, 0x18, 0x44},
    /* 13 */ {0x00, 0x18, 0x45}, {0x00, 0x18, 0x41}, {0x00, 0x18, 0x40}, {0x00, 0x18, 0x43},
    /* 17 */ {0x00, 0x0B, 0x41}, {0x00, 0x0B, 0x40}, {0x00, 0x08, 0x47}, {0x00, 0x08, 0x43},
    /* 21 */ {0x00, 0x1B, 0x47}, {0x00, 0x14, 0x40}, {0x00, 0xF7, 0xF6}, {0x00, 0x08, 0x41},
    /* 25 */ {0x00, 0x17, 0x42}, {0x00, 0x17, 0x45}, {0x00, 0x17, 0x40}, {0x00, 0x17, 0x41},
    /* 29 */ {0x00, 0x17, 0x44}, {0x00, 0x17, 0x43}, {0x00, 0xF7, 0xF5}, {0x00, 0x0D, 0x41},
    /* 33 */ {0x00, 0x1B, 0x40}, {0x00, 0x0C, 0x42}, {0x00, 0x10, 0x42}, {0x00, 0x10, 0x43},
    /* 37 */ {0x00, 0x0F, 0x42}, {0x00, 0xF7, 0xF3}, {0x00, 0xF7, 0xF2}, {0x00, 0x08, 0x44},
    /* 41 */ {0x00, 0x1A, 0x45}, {0x00, 0x1A, 0x40}, {0x00, 0x19, 0x42}, {0x00, 0x0C, 0x41},
    /* 45 */ {0x00, 0x0D, 0x44}, {0x00, 0x08, 0x42}, {0x00, 0x0D, 0x42}, {0x00, 0x0D, 0x43},
    /* 49 */ {0x00, 0x0D, 0x40}, {0x00, 0x08, 0x45},
};
// clang-format on

constexpr ModeTable makeModeTable(const LastRows& lastRows, bool reason)
{
    // All 25 rows are written: 0 to 22 from the shared rows, the Reason overrides on top of those,
    // then 23 and 24 from lastRows.
    ModeTable table{};
    for (int row = 0; row < sharedRowCount; ++row)
        table[row] = factoryRows[row];
    if (reason)
        for (const auto& entry : reasonRows)
            table[entry.row] = entry.record;
    table[sharedRowCount] = lastRows[0];
    table[sharedRowCount + 1] = lastRows[1];
    return table;
}

// Entry 0 stays zero and the 50 factory entries fill 1 to 50, so each item's entry sits at its own
// number; 51 to 127 stay zero.
constexpr std::array<HuiEntry, huiTableEntryCount> makeHuiTable()
{
    std::array<HuiEntry, huiTableEntryCount> table{};
    for (size_t i = 0; i < std::size(factoryHuiEntries); ++i)
        table[i + 1] = factoryHuiEntries[i];
    return table;
}

// Source of Cubase, Nuendo and the first 25 User Defined rows whenever restorePresetTables runs in
// a non-HUI mode.
constexpr ModeTable steinbergTable = makeModeTable(steinbergLastRows, false);

// Rows 23 and 24 are zero here, so a control reading them gets channel 1 and type 0.
constexpr ModeTable logicTable = makeModeTable(zeroLastRows, false);
constexpr ModeTable samplitudeTable = makeModeTable(zeroLastRows, false);
constexpr ModeTable abletonLiveTable = makeModeTable(otherLastRows, false);
constexpr ModeTable reaperTable = makeModeTable(otherLastRows, false);
constexpr ModeTable studioOneTable = makeModeTable(otherLastRows, false);
constexpr ModeTable reasonTable = makeModeTable(otherLastRows, true);
constexpr ModeTable bitwigTable = makeModeTable(otherLastRows, false);

// Row of each control id 1 to 35.
constexpr int controlRowIndex[] = {
    0,  1,  2,  3, 4,  5,  6,  7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, // ids 1 to 18
    18, 19, 20, 0, 22, 23, 24, 0, 0, 0, 0,  0,  0,  0,  1,  2,  3,      // ids 19 to 35
};

// One entry per id. For example, id 23 reads row 22; ids 22 and 26 to 31 read 0; id 32 reads
// pedalTable row 0 and id 35 reads row 3.
static_assert(std::size(controlRowIndex) == controlCount);

const ControlRecord& modeRow(DawMode mode, int id)
{
    return presetTables[mode][controlRowForId(id)];
}

// The table has only 4 rows, so the id must map to 0 to 3, as ids 32 to 35 do; in this file it is
// reached only under ControlKind::pedalAndWheel.
const ControlRecord& pedalRow(int id)
{
    return pedalTable[(size_t) controlRowForId(id)];
}

} // namespace

KeyBedRecord pianoRecord = factoryKeyBed;
std::array<ControlRecord, pedalTableRowCount> pedalTable = factoryPedalRows;
// Rows 25 and 26 exist only in this table.
std::array<ControlRecord, userDefinedTableRowCount> userDefinedTable{};
ModeTable cubaseTable{};
ModeTable nuendoTable{};
std::array<HuiEntry, huiTableEntryCount> huiTable{};

const PresetTables presetTables;

const ControlRecord* PresetTables::operator[](DawMode mode) const
{
    // A pointer's position is the mode value it serves. Positions 0 and 5 both read nuendoTable,
    // and 6 reads the 27-row User Defined table, whose last two rows no control id reaches.
    const ControlRecord* const tables[dawModeCount] = {
        nuendoTable.data(),      cubaseTable.data(),      logicTable.data(),
        samplitudeTable.data(),  abletonLiveTable.data(), nuendoTable.data(),
        userDefinedTable.data(), reaperTable.data(),      studioOneTable.data(),
        reasonTable.data(),      bitwigTable.data()};

    return juce::isPositiveAndBelow(mode.getValue(), dawModeCount) ? tables[mode.getValue()]
                                                                   : cubaseTable.data();
}

int ControlRowForId::operator()(int id) const
{
    // Id 19 reads controlRowIndex[18], which is 18.
    return inRange(id, 1, controlCount) ? controlRowIndex[id - 1] : 0;
}

// Only isHui decides: every non-HUI mode resets the same five tables, and the HUI mode leaves them
// as they are.
void restorePresetTables(DawMode mode)
{
    if (mode.isHui())
    {
        huiTable = makeHuiTable();
        return;
    }

    pianoRecord = factoryKeyBed;
    pedalTable = factoryPedalRows;
    std::copy(steinbergTable.begin(), steinbergTable.end(), userDefinedTable.begin());
    userDefinedTable[modeTableRowCount] = userDefinedExtraRows[0];
    userDefinedTable[modeTableRowCount + 1] = userDefinedExtraRows[1];
    cubaseTable = steinbergTable;
    nuendoTable = steinbergTable;
}

PresetTablesSnapshot::PresetTablesSnapshot()
    : keyBed(pianoRecord), pedals(pedalTable), userDefined(userDefinedTable), cubase(cubaseTable),
      nuendo(nuendoTable), hui(huiTable)
{
}

// Puts all six back, undoing any restore or edit made while the snapshot lived.
PresetTablesSnapshot::~PresetTablesSnapshot()
{
    pianoRecord = keyBed;
    pedalTable = pedals;
    userDefinedTable = userDefined;
    cubaseTable = cubase;
    nuendoTable = nuendo;
    huiTable = hui;
}

// The low half-byte of the status byte plus one, so 0xB0 gives channel 1. Pedals, wheels and the
// key bed read their own records even in the HUI mode.
int channelForControl(DawMode mode, int id)
{
    switch (controlKindForId(id))
    {
    case ControlKind::piano:
        return (pianoRecord[0] & 0x0F) + 1;
    case ControlKind::pedalAndWheel:
        return (pedalRow(id)[1] & 0x0F) + 1;
    default:
        return mode.isHui() ? 1 : (modeRow(mode, id)[1] & 0x0F) + 1;
    }
}

// The low half-byte of the record's first byte: row 17's 0x1B gives 11, a controller, and row 20's
// 0x1E gives 14, pitch bend.
int messageTypeForControl(DawMode mode, int id)
{
    switch (controlKindForId(id))
    {
    case ControlKind::piano:
        return StatusNibble::note;
    case ControlKind::pedalAndWheel:
        return pedalRow(id)[0] & 0x0F;
    default:
        return mode.isHui() ? StatusNibble::controlChange : modeRow(mode, id)[0] & 0x0F;
    }
}

// Control 18 reads row 17, whose pair is 0x00 then 0x40; byte 4 is not 0, so the result is 0.
int clockwiseForControl(DawMode mode, int id)
{
    if (!hasTurningDirection(id))
        return 0;
    return modeRow(mode, id)[4] == 0 ? 1 : 0;
}

// Reads the factory row, not pedalTable, so edits to the sustain row don't change this default;
// the mode is not used.
int defaultSustainForControl(DawMode, int id)
{
    return hasPedalPolarity(id) ? factoryPedalRows[0][3] : 0;
}

int modeDefaultNumber(DawMode mode, int buttonIndex)
{
    return modeRow(mode, buttonIndex + 1)[2];
}

// In the HUI mode a button's value is its row number; for example, id 19 gives 18.
int defaultValueForControl(DawMode mode, int id)
{
    switch (controlKindForId(id))
    {
    case ControlKind::piano:
        return 0;
    case ControlKind::pedalAndWheel:
        return pedalRow(id)[2];
    case ControlKind::button:
        return mode.isHui() ? controlRowForId(id)
                            : modeDefaultNumber(mode, buttonIndexForControl(id));
    default:
        return mode.isHui() ? 0 : modeRow(mode, id)[2];
    }
}

int currentNumberForControl(int id)
{
    auto* service = QuenPlus::getInstance();
    const auto mode = service != nullptr ? service->getCurrentMapping().getMode() : DawMode();
    return modeRow(mode, id)[2];
}
