/*
 * Checks the preset tables and the readers over them. restorePresetTables fills the key-bed
 * record, the four pedal rows, the per-mode row tables and the 128-entry HUI table, and
 * presetTables[mode] picks the table a mode reads. Expected rows are written as hex strings and
 * compared byte by byte. The readers read the live tables, so edits made after a restore show
 * through them. The tables are globals that no fixture resets, so the tests that depend on their
 * contents restore the mode they need first.
 */
#include "core/PresetTables.h"
#include "core/ControlIds.h"

#include <gtest/gtest.h>

namespace
{

// Reads each space-separated word two hex digits at a time, so "000B42" yields three bytes and
// "19" yields one.
std::vector<int> hexBytes(const std::string& hex)
{
    std::vector<int> bytes;
    std::istringstream in(hex);
    std::string word;
    while (in >> word)
        for (size_t i = 0; i < word.size(); i += 2)
            bytes.push_back(std::stoi(word.substr(i, 2), nullptr, 16));
    return bytes;
}

// Works on any record with begin and end and widens its bytes to ints for comparison.
template <typename Record> std::vector<int> bytesOf(const Record& record)
{
    return std::vector<int>(record.begin(), record.end());
}

// clang-format off
// Rows 0 to 22: the factory row, and the row in Reason.
const std::pair<const char*, const char*> sharedRows[] = {
    {"19 90 32 7F 00 00", "19 90 32 7F 00 00"},
    {"19 90 4A 7F 00 00", "19 90 4A 7F 00 00"},
    {"19 90 4B 7F 00 00", "19 90 4B 7F 00 00"},
    {"19 90 5B 7F 00 00", "19 90 5B 7F 00 00"},
    {"19 90 5C 7F 00 00", "19 90 5C 7F 00 00"},
    {"19 90 56 7F 00 00", "19 90 59 7F 00 00"},
    {"19 90 5D 7F 00 00", "19 90 5D 7F 00 00"},
    {"19 90 5E 7F 00 00", "19 90 5E 7F 00 00"},
    {"19 90 5F 7F 00 00", "19 90 5F 7F 00 00"},
    {"19 90 17 7F 00 00", "19 90 60 7F 00 00"},
    {"19 90 00 7F 00 00", "19 90 00 7F 00 00"},
    {"19 90 17 7F 00 00", "19 90 61 7F 00 00"},
    {"19 90 08 7F 00 00", "19 90 08 7F 00 00"},
    {"19 90 2E 7F 00 00", "19 90 30 7F 00 00"},
    {"19 90 10 7F 00 00", "19 90 10 7F 00 00"},
    {"19 90 2F 7F 00 00", "19 90 31 7F 00 00"},
    {"19 90 20 7F 00 00", "19 90 20 7F 00 00"},
    {"1B B0 10 00 40 00", "1B B0 10 00 40 00"},
    {"0C C0 00 00 00 00", "0C C0 00 00 00 00"},
    {"1B B0 3C 00 40 00", "1B B0 3C 00 40 00"},
    {"1E E0 1C 00 00 00", "1E E0 1C 00 00 00"},
    {"0E E0 01 00 00 00", "0E E0 01 00 00 00"},
    {"0B B0 01 00 00 00", "0B B0 01 00 00 00"},
};

// Entries 1 to 50.
const char* const huiEntries =
    "000B42 00F7F7 001A44 001A43 000942 000943 000945 001A41 000C40 000B47"
    " 001842 001844 001845 001841 001840 001843 000B41 000B40 000847 000843"
    " 001B47 001440 00F7F6 000841 001742 001745 001740 001741 001744 001743"
    " 00F7F5 000D41 001B40 000C42 001042 001043 000F42 00F7F3 00F7F2 000844"
    " 001A45 001A40 001942 000C41 000D44 000842 000D42 000D43 000D40 000845";
// clang-format on

const char* const zeroRow = "00 00 00 00 00 00";

// Rows 23 and 24 by mode.
std::pair<const char*, const char*> lastRowsOf(int mode)
{
    // Modes 0, 1, 5 and 6 share one pair of last rows, modes 2 and 3 have zero rows and every
    // other mode has the other pair.
    switch (mode)
    {
    case 0:
    case 1:
    case 5:
    case 6:
        return {"19 90 2A 7F 00 00", "19 90 2C 7F 00 00"};
    case 2:
    case 3:
        return {zeroRow, zeroRow};
    default:
        return {"19 90 30 7F 00 00", "19 90 31 7F 00 00"};
    }
}

void expectFactoryModeTable(int mode)
{
    SCOPED_TRACE(mode);
    const auto* rows = presetTables[mode];
    for (int row = 0; row < 23; ++row)
    {
        const auto& expected = sharedRows[row];
        // Mode 9 alone takes the Reason column for rows 0 to 22.
        EXPECT_EQ(bytesOf(rows[row]), hexBytes(mode == 9 ? expected.second : expected.first))
            << "row " << row;
    }
    EXPECT_EQ(bytesOf(rows[23]), hexBytes(lastRowsOf(mode).first));
    EXPECT_EQ(bytesOf(rows[24]), hexBytes(lastRowsOf(mode).second));
}

void expectFactoryImage()
{
    EXPECT_EQ(bytesOf(pianoRecord), hexBytes("90 08 08 00 F0"));
    EXPECT_EQ(bytesOf(pedalTable[0]), hexBytes("0B B0 40 00 7F F0"));
    EXPECT_EQ(bytesOf(pedalTable[1]), hexBytes("0B B0 0B 00 7F F0"));
    // Pedal rows 2 and 3 end in 00, and a transfer sends these two rows without that last byte.
    EXPECT_EQ(bytesOf(pedalTable[2]), hexBytes("0E E0 01 00 00 00"));
    EXPECT_EQ(bytesOf(pedalTable[3]), hexBytes("0B B0 01 00 00 00"));
    for (int mode = 0; mode < 11; ++mode)
        expectFactoryModeTable(mode);
    // userDefinedTable has two rows beyond the 25 that every mode table has.
    EXPECT_EQ(bytesOf(userDefinedTable[25]), hexBytes("19 90 2A 7F 00 00"));
    EXPECT_EQ(bytesOf(userDefinedTable[26]), hexBytes("19 90 29 7F 00 00"));
}

// Returns true when count is 0, since no row is checked.
bool isAllZero(const ControlRecord* rows, int count)
{
    for (int row = 0; row < count; ++row)
        for (auto byte : rows[row])
            if (byte != 0)
                return false;
    return true;
}

} // namespace

TEST(PresetTables, RowOfEveryId)
{
    // Ids 1 to 21 give row id - 1, ids 23 to 25 give rows 22 to 24 and ids 32 to 35 give pedal
    // rows 0 to 3. Id 0, 22, 26 to 31, 36 and negative ids give 0.
    const int rows[] = {
        0,  0,  1,  2, 3,  4,  5,  6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
        18, 19, 20, 0, 22, 23, 24, 0, 0, 0, 0, 0,  0,  0,  1,  2,  3,  0}; // ids 0 to 36
    for (int id = 0; id <= 36; ++id)
        EXPECT_EQ(controlRowForId(id), rows[id]) << id;
    EXPECT_EQ(controlRowForId(-5), 0);
}

TEST(PresetTables, OnlyTheImageHoldsDataBeforeTheFirstRestore)
{
    // Holds only while no restore has run before this test in the process. Until then the mutable
    // mode tables and the HUI table are all zero, while the key-bed and pedal records start
    // filled.
    EXPECT_EQ(bytesOf(pianoRecord), hexBytes("90 08 08 00 F0"));
    EXPECT_EQ(bytesOf(pedalTable[0]), hexBytes("0B B0 40 00 7F F0"));
    EXPECT_TRUE(isAllZero(cubaseTable.data(), 25));
    EXPECT_TRUE(isAllZero(nuendoTable.data(), 25));
    EXPECT_TRUE(isAllZero(userDefinedTable.data(), 27));
    for (const auto& entry : huiTable)
        EXPECT_EQ(bytesOf(entry), hexBytes("000000"));
    expectFactoryModeTable(2); // the constant tables hold their rows from the start
    expectFactoryModeTable(9);
}

class PresetTablesRestoreInEveryMackieMode : public testing::TestWithParam<int>
{
};

TEST_P(PresetTablesRestoreInEveryMackieMode, GivesTheFactoryImage)
{
    // Corrupts a key-bed byte and a pedal byte first, so the restore itself must produce the
    // factory image.
    pianoRecord[0] = 0x93;
    pedalTable[3][2] = 0x22;
    restorePresetTables(GetParam());
    expectFactoryImage();
    EXPECT_TRUE(std::all_of(huiTable.begin(), huiTable.end(),
                            [](const HuiEntry& entry)
                            { return bytesOf(entry) == hexBytes("000000"); }));
}

// Each mode but 5, plus the out-of-range -1 and 11, restores the same image and leaves the HUI
// table zero.
INSTANTIATE_TEST_SUITE_P(Modes, PresetTablesRestoreInEveryMackieMode,
                         testing::Values(0, 1, 2, 3, 4, 6, 7, 8, 9, 10, -1, 11));

TEST(PresetTables, RestoreInProToolsFillsTheHuiTableAlone)
{
    // A restore in mode 5 writes the HUI table, and the mode tables checked below are expected to
    // stay all zero.
    restorePresetTables(5);

    const auto expected = hexBytes(huiEntries);
    EXPECT_EQ(bytesOf(huiTable[0]), hexBytes("000000"));
    // Entry e takes bytes 3 × (e - 1) to 3 × e - 1 of huiEntries, so entry 1 is 00 0B 42 and entry
    // 50 is 00 08 45.
    for (int entry = 1; entry <= 50; ++entry)
        EXPECT_EQ(
            bytesOf(huiTable[(size_t) entry]),
            std::vector<int>(expected.begin() + (entry - 1) * 3, expected.begin() + entry * 3))
            << entry;
    // Entries past 50 stay zero, as does entry 0.
    for (int entry = 51; entry < 128; ++entry)
        EXPECT_EQ(bytesOf(huiTable[(size_t) entry]), hexBytes("000000")) << entry;

    EXPECT_TRUE(isAllZero(cubaseTable.data(), 25));
    EXPECT_TRUE(isAllZero(nuendoTable.data(), 25));
    EXPECT_TRUE(isAllZero(userDefinedTable.data(), 27));
}

TEST(PresetTables, RestoreInProToolsKeepsUserEditsAndRestoreInCubaseDropsThem)
{
    restorePresetTables(1);
    userDefinedTable[4][2] = 0x11;
    pianoRecord[1] = 10;
    pedalTable[0][3] = 127;

    // Mode 5 keeps all three edits, and the following restore in mode 1 brings back the factory
    // image.
    restorePresetTables(5);
    EXPECT_EQ(userDefinedTable[4][2], 0x11);
    EXPECT_EQ(pianoRecord[1], 10);
    EXPECT_EQ(pedalTable[0][3], 127);

    restorePresetTables(1);
    expectFactoryImage();
}

TEST(PresetTables, ReadersAfterARestoreInCubase)
{
    restorePresetTables(1);

    struct Case
    {
        int id, type, channel;
    };
    // clang-format off
    const Case cases[] = {
        {1,  9,  1},
        {18, 11, 1},
        {19, 12, 1},
        {20, 11, 1},
        {21, 14, 1},
        {23, 11, 1},
        {22, 9,  1},
        {31, 9,  1},
        {32, 11, 1},
        {34, 14, 1},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        // Type is the high nibble and channel is the low nibble plus one of the row's second byte,
        // or of the key bed's first byte. So row 0 "19 90" gives 9 and 1, and row 20 "1E E0" gives
        // 14.
        EXPECT_EQ(messageTypeForControl(1, c.id), c.type) << c.id;
        EXPECT_EQ(channelForControl(1, c.id), c.channel) << c.id;
    }

    EXPECT_EQ(clockwiseForControl(1, 18), 0);
    EXPECT_EQ(clockwiseForControl(1, 20), 0);
    EXPECT_EQ(clockwiseForControl(1, 19), 0);
    EXPECT_EQ(defaultSustainForControl(1, 32), 0);
    EXPECT_EQ(defaultSustainForControl(1, 33), 0);

    // Logic has no rows for controls 24 and 25.
    EXPECT_EQ(messageTypeForControl(2, 24), 0);
    EXPECT_EQ(defaultValueForControl(2, 25), 0);
}

TEST(PresetTables, ReadersFollowLiveEdits)
{
    restorePresetTables(6);
    // 0x92 gives the key bed channel 3, and 09 9F gives pedal row 1 type 9 on channel 16.
    pianoRecord[0] = 0x92;
    pedalTable[1][0] = 0x09;
    pedalTable[1][1] = 0x9F;
    userDefinedTable[17][4] = 0;

    EXPECT_EQ(channelForControl(6, 31), 3);
    EXPECT_EQ(messageTypeForControl(6, 33), 9);
    EXPECT_EQ(channelForControl(6, 33), 16);
    // Zeroing byte 4 of User Defined row 17 makes id 18 read clockwise 1 in mode 6, while mode 1's
    // own table still gives 0.
    EXPECT_EQ(clockwiseForControl(6, 18), 1);
    EXPECT_EQ(clockwiseForControl(1, 18), 0);
    EXPECT_EQ(defaultSustainForControl(6, 32), 0);
}

TEST(PresetTables, ReadersInProTools)
{
    restorePresetTables(1);
    restorePresetTables(5);
    // E4 in pedal row 2 gives id 34 type 14 on channel 5.
    pedalTable[2][1] = 0xE4;

    for (int id = 1; id <= 30; ++id)
    {
        // In Pro Tools ids 1 to 30 read as type 11 on channel 1 whatever the mode rows hold.
        EXPECT_EQ(messageTypeForControl(5, id), 11) << id;
        EXPECT_EQ(channelForControl(5, id), 1) << id;
    }
    EXPECT_EQ(messageTypeForControl(5, 31), 9);
    EXPECT_EQ(messageTypeForControl(5, 34), 14);
    EXPECT_EQ(channelForControl(5, 34), 5);

    // Buttons default to their row number; the key bed, jog wheel, fader and the ids without a
    // kind to 0; the pedals and wheels to their number byte.
    EXPECT_EQ(defaultValueForControl(5, 1), 0);
    EXPECT_EQ(defaultValueForControl(5, 17), 16);
    EXPECT_EQ(defaultValueForControl(5, 20), 19);
    for (int id : {18, 21, 22, 23, 30, 31})
        EXPECT_EQ(defaultValueForControl(5, id), 0) << id;
    EXPECT_EQ(defaultValueForControl(5, 32), 0x40);
    EXPECT_EQ(defaultValueForControl(5, 35), 0x01);

    // The shared Nuendo table stands for Pro Tools elsewhere.
    EXPECT_EQ(clockwiseForControl(5, 18), 0);
    // 0x32 comes from nuendoTable row 0, which the restore in mode 1 filled, since a mode 5
    // restore does not write the mode tables.
    EXPECT_EQ(modeDefaultNumber(5, 0), 0x32);
}

TEST(PresetTables, DefaultValuesInMackieModesAreTheNumberBytesOfTheRows)
{
    restorePresetTables(1);
    for (int mode : {1, 6, 9})
    {
        for (int id = 1; id <= 30; ++id)
            EXPECT_EQ(defaultValueForControl(mode, id), presetTables[mode][controlRowForId(id)][2])
                << mode << "/" << id;
        EXPECT_EQ(defaultValueForControl(mode, 31), 0);
        for (int id = 32; id <= 35; ++id)
            EXPECT_EQ(defaultValueForControl(mode, id), pedalTable[(size_t) id - 32][2]);
    }
    // 50 is 0x32 from row 0, and mode 9 reads the Reason column, so id 6 gives 0x59 and row 9
    // gives 0x60.
    EXPECT_EQ(defaultValueForControl(1, 1), 50);
    EXPECT_EQ(defaultValueForControl(9, 6), 0x59);
    EXPECT_EQ(modeDefaultNumber(9, 9), 0x60);
}

TEST(PresetTables, ModesOutsideTheListReadCubase)
{
    restorePresetTables(1);
    // The edit to cubaseTable shows through every mode outside the list.
    cubaseTable[0][2] = 0x33;
    for (int mode : {-1, 11, 1000})
    {
        EXPECT_EQ(presetTables[mode], cubaseTable.data()) << mode;
        EXPECT_EQ(modeDefaultNumber(mode, 0), 0x33) << mode;
    }
    // Modes 0 and 5 share nuendoTable, and mode 6 reads userDefinedTable.
    EXPECT_EQ(presetTables[5], nuendoTable.data());
    EXPECT_EQ(presetTables[0], nuendoTable.data());
    EXPECT_EQ(presetTables[6], userDefinedTable.data());
}
