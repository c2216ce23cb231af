/*
 * Checks the name tables behind the item pickers against lists written out entry by entry. A small
 * regex parser turns those lists into 128-entry vectors, starting from a given base, so each
 * mode's list only has to state its differences from the common group. The tests cover the
 * separate HUI group used by mode 5, note and controller names, and the program and pitch lists
 * that stay empty until fillProgramAndPitchItemNames runs. They also cover the fixed setting lists
 * and the count, value, index and name lookups by mode and kind. The program and pitch test
 * changes shared state, so its first half holds only if nothing filled those lists earlier in the
 * same process.
 */
#include "core/ItemNames.h"
#include "core/MessageType.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{

// The lists as written down for the product: "index name" entries, "index empty" and
// "first to last empty"; every index a list does not name keeps its default.
std::vector<std::string> parseList(const std::string& text, std::vector<std::string> names)
{
    // Matches one entry: group 1 is the first index, group 2 the optional last index of a "to"
    // range, and group 3 the quoted name, which stays unmatched when the entry reads empty. A name
    // cannot contain a double quote, and the iterator skips the text between entries, such as
    // commas and the final period.
    const std::regex entry(R"re((\d+)(?: to (\d+))? (?:"([^"]*)"|empty))re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it)
    {
        const auto& match = *it;
        const int first = std::stoi(match[1]);
        // A single entry is a range of one. For "62 to 69 empty", first is 62 and last is 69, so
        // eight slots are cleared.
        const int last = match[2].matched ? std::stoi(match[2]) : first;
        // at() throws for an index past the end of the base vector, so a list naming 128 or more
        // against a 128-entry base fails the test instead of writing out of bounds; an empty entry
        // sets the slot to the empty string.
        for (int i = first; i <= last; ++i)
            names.at((size_t) i) = match[3].matched ? match[3].str() : std::string();
    }
    // names was taken by value, so the caller's base, such as the parsed common list, is unchanged
    // for the next mode.
    return names;
}

// Base of 128 empty names, the size of every mode table, so any index a list leaves out expects an
// empty name.
const std::vector<std::string> noNames(128);

// clang-format off
const std::string commonList =
    R"list(0 "REC.1", 1 "REC.2", 2 "REC.3", 3 "REC.4", 4 "REC.5", 5 "REC.6", 6 "REC.7", 7 "REC.8", 8 "SOLO.1", 9 "SOLO.2", 10 "SOLO.3", 11 "SOLO.4", 12 "SOLO.5", 13 "SOLO.6", 14 "SOLO.7", 15 "SOLO.8", 16 "MUTE.1", 17 "MUTE.2", 18 "MUTE.3", 19 "MUTE.4", 20 "MUTE.5", 21 "MUTE.6", 22 "MUTE.7", 23 "MUTE.8", 24 "SEL.1", 25 "SEL.2", 26 "SEL.3", 27 "SEL.4", 28 "SEL.5", 29 "SEL.6", 30 "SEL.7", 31 "SEL.8", 32 "Mon1", 33 "Mon2", 34 "Mon3", 35 "Mon4", 36 "Mon5", 37 "Mon6", 38 "Mon7", 39 "Mon8", 40 "Page<<", 41 "Page>>", 42 "Pan", 43 "Ins", 44 "EQ", 45 "FX-Send", 46 "<<8", 47 "8>>", 48 "1<", 49 ">1", 50 "Flip", 51 "Edit", 52 "Name/Value", 53 "SMPTE/Beats", 54 "F1", 55 "F2", 56 "F3", 57 "F4", 58 "F5", 59 "F6", 60 "F7", 61 "F8", 62 to 69 empty, 70 "Undo", 71 "Redo", 72 "Save", 73 empty, 74 "Read", 75 "Write", 76 to 77 empty, 78 "Mixer", 79 "Motor", 80 "VSTi", 81 "Master", 82 empty, 83 "Shift", 84 "Trnspt<", 85 "Trnspt>", 86 "Loop", 87 "Punch", 88 "Prev", 89 "Add", 90 "Next", 91 "Rewind", 92 "FastFwd", 93 "Stop", 94 "Play", 95 "Record", 96 "Up", 97 "Down", 98 "Left", 99 "Right", 100 "Zoom", 101 "Scrub", 102 "Usr B", 103 "Usr A", 104 "Touch.1", 105 "Touch.2", 106 "Touch.3", 107 "Touch.4", 108 "Touch.5", 109 "Touch.6", 110 "Touch.7", 111 "Touch.8", 112 "Touch.M", 113 "SMPTE LED", 114 "Beats LED", 115 to 127 empty.)list";

// The differences of each other Mackie Control group from the common one, by mode.
const std::pair<int, std::string> groupDifferences[] = {
    {2, R"list(40 "Track", 41 "Send", 42 " Pan/Surrnd", 43 "Plug-in", 45 "Instrmt", 51 empty, 70 "Shift", 71 empty, 72 empty, 74 "Read/Off", 76 "Trim", 77 "Touch", 78 "Latch", 79 "Group", 80 "Save", 81 "Undo", 82 "Cancel", 83 "Enter", 84 "Marker", 85 "Nudge", 87 "Drop", 88 "Replace", 89 "Click", 90 "Solos", 102 "User B", 103 "User A", 113 empty, 114 empty.)list"},
    {3, R"list(40 "Track", 41 "AuxSend", 43 "Plugins", 45 empty, 51 "Mixer", 54 "Marker1", 55 "Marker2", 56 "Marker3", 57 "Marker4", 58 "Marker5", 59 "Marker6", 60 "Marker7", 61 "Marker8", 67 "PrevObj", 68 "NextObj", 70 "Ctrl", 71 "Option", 72 empty, 73 "Cmd/Alt", 74 "Read/Off", 76 "Undo", 77 "Latch", 78 "Touch", 79 "Trim", 80 empty, 81 "Reduce", 83 "Save", 84 "Marker Mode", 85 "Object", 88 empty, 89 "Click", 90 empty, 102 empty, 103 empty, 113 empty, 114 empty.)list"},
    {4, R"list(40 "I/O", 41 "Send", 43 "Instrument Rack", 44 empty, 45 empty, 51 "Return Track", 54 empty, 55 empty, 56 empty, 57 empty, 58 empty, 59 empty, 60 empty, 61 empty, 70 empty, 71 empty, 72 empty, 74 "View Selector", 75 "Track / Clip", 76 "Undo", 77 "Show/Hid Browser", 78 "Show/Clp Detail", 79 empty, 80 "Redo", 81 "Draw Mode", 82 "Add", 83 "Follow", 84 "Prev", 85 "Next", 87 "Punch In", 88 "Punch Out", 89 "Start", 90 "End", 102 empty, 103 empty, 113 empty, 114 empty.)list"},
    {7, R"list(40 empty, 41 empty, 43 "Plug-in", 44 empty, 45 empty, 51 empty, 70 "Shift", 71 "Option", 72 "Ctrl", 73 "Cmd/Alt", 76 "Trim", 77 "Touch", 78 "Latch", 79 empty, 80 "Save", 81 "Undo", 83 empty, 84 "Marker Mode", 85 "Normal", 87 "Record Mode", 88 empty, 89 "Metronm", 90 "Solos", 102 empty, 103 empty, 113 empty, 114 empty.)list"},
    {8, R"list(40 empty, 41 "Send", 43 "Plug-in", 44 empty, 45 "FX", 51 "Global View", 56 "F3/Mixer", 64 "Audio Tracks", 65 "Instrument", 66 "Aux", 67 "Busses", 68 "Master", 69 "User", 70 "Shift", 71 empty, 72 empty, 76 "Latch", 77 "Touch", 78 empty, 79 empty, 80 "Save", 81 "Undo", 82 "Cancel", 83 "Enter", 84 "Marker Mode", 85 empty, 87 "Auto Punch", 88 empty, 89 "Metronm", 90 "Solos", 95 "Record/AddMark", 102 ">/||", 103 empty, 113 empty, 114 empty.)list"},
    {9, R"list(40 "Page Up", 41 "Page Down", 43 "Plugin", 45 "FX Send", 62 "MIDI TRACKS", 63 "INPUTS", 64 "TRACKS", 65 "INSTRUMENT", 66 "AUX", 67 "BUSSES", 68 "OUTPUTS", 69 "USER", 71 "Option", 73 "Cmd/Alt", 76 "Trim", 77 "AUTOMATION:TOUCH", 78 empty, 79 "Motors", 80 "VST", 82 "Cancel", 83 "Mixer", 84 "Marker", 85 "Nudge", 86 empty, 87 "Drop", 89 "Loop", 102 empty, 103 empty, 113 empty, 114 empty.)list"},
    {10, R"list(40 "Track", 41 "Send", 43 "Device", 44 "PageUp", 45 "PageDwn", 51 empty, 53 "Tempo/Ticks", 59 empty, 60 empty, 61 empty, 62 " Note Editor", 63 " Auto Editor", 64 "Toggle Device", 65 "Mixer", 69 "Browser", 70 "Shift", 71 "Option", 72 empty, 74 "Read/Off", 76 "Trim", 77 "Touch", 78 "Latch", 79 empty, 80 empty, 81 "Undo", 82 "Cancel", 83 "Enter", 84 empty, 85 empty, 87 empty, 88 "OVR", 89 "Metronm", 90 "Groove", 102 empty, 103 empty, 113 empty, 114 empty.)list"},
};

// Parsed over noNames rather than over the common list, so every HUI name is stated here in full;
// indexes 119 to 127 are empty.
const std::string huiList =
    R"list(0 "Vol.1", 1 "Vol.2", 2 "Vol.3", 3 "Vol.4", 4 "Vol.5", 5 "Vol.6", 6 "Vol.7", 7 "Vol.8", 8 "Vol.M?", 9 "Pan.1", 10 "Pan.2", 11 "Pan.3", 12 "Pan.4", 13 "Pan.5", 14 "Pan.6", 15 "Pan.7", 16 "Pan.8", 17 "Tape Tspt?", 18 "(nil)", 19 "REC.1", 20 "REC.2", 21 "REC.3", 22 "REC.4", 23 "REC.5", 24 "REC.6", 25 "REC.7", 26 "REC.8", 27 "SOLO.1", 28 "SOLO.2", 29 "SOLO.3", 30 "SOLO.4", 31 "SOLO.5", 32 "SOLO.6", 33 "SOLO.7", 34 "SOLO.8", 35 "MUTE.1", 36 "MUTE.2", 37 "MUTE.3", 38 "MUTE.4", 39 "MUTE.5", 40 "MUTE.6", 41 "MUTE.7", 42 "MUTE.8", 43 "SEL.1", 44 "SEL.2", 45 "SEL.3", 46 "SEL.4", 47 "SEL.5", 48 "SEL.6", 49 "SEL.7", 50 "SEL.8", 51 "Mon1", 52 "Mon2", 53 "Mon3", 54 "Mon4", 55 "Mon5", 56 "Mon6", 57 "Mon7", 58 "Mon8", 59 "Touch.1", 60 "Touch.2", 61 "Touch.3", 62 "Touch.4", 63 "Touch.5", 64 "Touch.6", 65 "Touch.7", 66 "Touch.8", 67 "Ctrl", 68 "Shift", 69 "Alt", 70 "Undo", 71 "Cmd", 72 "Option", 73 "Save", 74 "Mix?", 75 "Edit", 76 "Transpt", 77 "MemLock", 78 "Send A", 79 "Send B", 80 "Send C", 81 "Send D", 82 "Send E", 83 "Pan", 84 "Input", 85 "Output", 86 "Down?", 87 "Left?", 88 "Zoom?", 89 "Right?", 90 "Up?", 91 "Scrub?", 92 "Rewind", 93 "FastFwd", 94 "Stop", 95 "Play", 96 "Record", 97 "Loop", 98 "Punch", 99 "IN", 100 "OUT", 101 "Flip", 102 "1<", 103 "<<8", 104 ">1", 105 "8>>", 106 "Enter", 107 "Suspend", 108 "?Latch", 109 "?Read", 110 "?Off", 111 "?Write", 112 "?Touch", 113 "?Trim", 114 "Assign", 115 "Cancel", 116 "Plugin Assign", 117 "Compare", 118 "Bypass", 119 to 127 empty.)list";

// Has gaps, such as 3, 9 and 12 to 15. It is parsed over a base of "--", so every controller
// number it leaves out expects "--" rather than an empty string.
const std::string controllerList =
    R"list(0 "Bank MSB*(GS)", 1 "Modulation(GM)", 2 "Breath", 4 "Foot Pedal", 5 "Portamento Time(GM)", 6 "Data Entry MSB(GM)", 7 "Volume*(GM)", 8 "Balance(GM)", 10 "Pan(GM)", 11 "Expression*(GM)", 16 "Gp Control #1", 17 "Gp Control #2", 18 "Gp Control #3", 19 "Gp Control #4", 20 "Gp Control #5", 21 "Gp Control #6", 22 "Gp Control #7", 23 "Gp Control #8", 38 "Data Entry LSB", 64 "Hold Pedal #1*(GM)", 65 "Portamento(Gs)", 66 "Sostenuto(Gs)", 67 "Soft Pedal(Gs)", 68 "Legato Pedal", 69 "Hold Pedal #2", 70 "Sound Variation", 71 "Sound Timbre", 72 "Sound Release Time", 73 "Sound Attack Time", 74 "Sound Brightness", 75 "Sound Control #6", 76 "Sound Control #7", 77 "Sound Control #8", 78 "Sound Control #9", 79 "Sound Control #10", 80 "GP Control #5", 81 "GP Control #6", 82 "GP Control #7", 83 "GP Control #8", 84 "Portamento Control(GS)", 91 "Reverb Level(GS)", 92 "Tremolo Depth", 93 "Chorus Level(GS)", 94 "Celeste Depth", 95 "Phaser Depth", 96 "Data Increment", 97 "Data Decrement", 98 "Non-RPN*Param LSB(GS)", 99 "Non-RPN*Param MSB(GS)", 100 "RPN*Parameter LSB(GM)", 101 "RPN*Parameter MSB(GM)", 120 "All Sound Off*(GS)", 121 "Reset All Contorllers(GM)", 122 "Local On/Off", 123 "All Notes Off*(GM)", 124 "Omni Mode Off", 125 "Omni Mode On", 126 "Mono Mode On", 127 "Poly Mode On")list";
// clang-format on

void expectList(const juce::StringArray& actual, const std::vector<std::string>& expected,
                const char* what)
{
    // ASSERT returns from this helper on a size mismatch, so the entry loop never indexes past the
    // shorter list; only the helper returns, and the calling test goes on.
    ASSERT_EQ(actual.size(), (int) expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[(int) i].toStdString(), expected[i]) << what << " entry " << i;
}

} // namespace

// Modes 0, 1 and 6 and the out-of-range -1 and 11 all expect the common group exactly. Each listed
// mode expects the common list with its differences applied, and mode 5 shares the HUI group. In
// mode 2, for instance, entry 40 expects "Track" while entry 46 keeps the common "<<8".
TEST(ItemNames, EveryModeGroupMatchesItsListEntryByEntry)
{
    const auto common = parseList(commonList, noNames);
    for (int mode : {0, 1, 6, -1, 11})
        expectList(modeItemNames(mode), common, "common group");

    // The mode's short name labels any failure; toRawUTF8 points into a temporary string, which
    // lives until the end of this full expression.
    for (const auto& [mode, differences] : groupDifferences)
        expectList(modeItemNames(mode), parseList(differences, common),
                   DawMode(mode).toString().toRawUTF8());

    const auto hui = parseList(huiList, noNames);
    expectList(huiItemNames(), hui, "HUI group");
    expectList(modeItemNames(5), hui, "Pro Tools group");
}

TEST(ItemNames, NoteAndControllerNames)
{
    // Note names start in octave -1, so 60 is C(4), 64 is E(4), 70 is A#(4) and 127 is G(9). Names
    // without a sharp carry a leading space, which pads them to the width of a sharp name.
    const auto& notes = messageTypeItemNames(MessageType::note);
    ASSERT_EQ(notes.size(), 128);
    EXPECT_EQ(notes[0], " C(-1)");
    EXPECT_EQ(notes[1], "C#(-1)");
    EXPECT_EQ(notes[60], " C(4)");
    EXPECT_EQ(notes[64], " E(4)");
    EXPECT_EQ(notes[70], "A#(4)");
    EXPECT_EQ(notes[127], " G(9)");

    expectList(messageTypeItemNames(MessageType::cc),
               parseList(controllerList, std::vector<std::string>(128, "--")), "controllers");
    EXPECT_EQ(messageTypeItemNames(MessageType::cc)[121], "Reset All Contorllers(GM)");
}

// Both lists hold 128 empty names until fillProgramAndPitchItemNames is called, and afterwards
// every entry is "--". Types outside 0 to 3 give an empty list rather than 128 entries.
TEST(ItemNames, ProgramAndPitchListsStayEmptyUntilFilled)
{
    for (int type : {MessageType::program, MessageType::pitch})
    {
        ASSERT_EQ(messageTypeItemNames(type).size(), 128);
        for (const auto& name : messageTypeItemNames(type))
            EXPECT_EQ(name, "");
    }

    fillProgramAndPitchItemNames();

    for (int type : {MessageType::program, MessageType::pitch})
        expectList(messageTypeItemNames(type), std::vector<std::string>(128, "--"), "filled");

    EXPECT_TRUE(messageTypeItemNames(4).isEmpty());
    EXPECT_TRUE(messageTypeItemNames(-1).isEmpty());
}

// Octave shift and transposition share the same 13 steps from -4 to +8, with 0 at index 4.
TEST(ItemNames, SettingLists)
{
    const juce::StringArray shifts{"-4", "-3", "-2", "-1", "0",  "+1", "+2",
                                   "+3", "+4", "+5", "+6", "+7", "+8"};
    EXPECT_EQ(velocityCurveNames(), juce::StringArray({"Curve 1", "Curve 2", "Curve 3", "Curve 4",
                                                       "Curve 5", "Curve 6", "Curve 7"}));
    EXPECT_EQ(octaveShiftNames(), shifts);
    EXPECT_EQ(transpositionNames(), shifts);
    EXPECT_EQ(clockwiseNames(), juce::StringArray({"Yes", "No"}));
    EXPECT_EQ(sustainNames(), juce::StringArray({"by treading", "by loosening"}));
}

// The plain count and the ForBox count must agree. Every kind counts 128 in modes 1, 6 and 9 and
// in the out-of-range 11, while mode 5 counts 50 for buttons and 0 for every other kind.
TEST(ItemNames, CountsAndValuesByModeAndKind)
{
    struct Case
    {
        int mode, kind, count;
    };
    // clang-format off
    const Case cases[] = {
        {1,  0, 128},
        {1,  1, 128},
        {1,  2, 128},
        {1,  3, 128},
        {1,  4, 128},
        {6,  2, 128},
        {9,  3, 128},
        {5,  2, 50},
        {5,  3, 0},
        {5,  4, 0},
        {5,  0, 0},
        {5,  1, 0},
        {11, 2, 128},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(itemCountForKind(c.mode, c.kind), c.count) << c.mode << "/" << c.kind;
        EXPECT_EQ(itemCountForKindForBox(c.mode, c.kind), c.count) << c.mode << "/" << c.kind;
    }

    // For kinds 2 to 4 the value of an index is the index itself in each tested mode, so 17 gives
    // 17 even in mode 5. Kinds 0, 1 and the unknown -1 give 0 in these modes.
    for (int mode : {1, 5, 6})
    {
        for (int kind : {2, 3, 4})
        {
            EXPECT_EQ(itemValueForIndex(mode, kind, 17), 17);
            EXPECT_EQ(itemValueForIndexForBox(mode, kind, 17), 17);
        }
        for (int kind : {0, 1, -1})
            EXPECT_EQ(itemValueForIndex(mode, kind, 17), 0);
    }
}

// Reverse of the value lookup: a value maps to its own index when it lies within the kind's count,
// and to -1 otherwise. Mode 5 buttons count 50, so 49 is found and 50 is not; kind 3 in mode 5
// counts 0, so even 0 is missing. Kind 1 in mode 1 finds only 0, the value every one of its
// indexes holds.
TEST(ItemNames, IndexOfAValue)
{
    struct Case
    {
        int mode, kind, value, index;
    };
    // clang-format off
    const Case cases[] = {
        {1, 2, 94,  94},
        {1, 2, 128, -1},
        {1, 2, -1,  -1},
        {1, 2, 0,   0},
        {5, 2, 50,  -1},
        {5, 2, 49,  49},
        {5, 3, 0,   -1},
        {1, 1, 0,   0},
        {1, 1, 64,  -1},
        {5, 1, 0,   -1},
        {6, 4, 127, 127},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        EXPECT_EQ(indexOfItemValue(c.mode, c.kind, c.value), c.index)
            << c.mode << "/" << c.kind << "/" << c.value;
        EXPECT_EQ(indexOfItemValueForBox(c.mode, c.kind, c.value), c.index);
    }
}

// For buttons in the user defined mode 6, the message-type code chooses the table: 11 reads the
// controller names and 9 the note names, while code 10 and the piano kind 0 give nothing. In the
// other modes the mode's group is read whatever the code, so 94 is "Play" in mode 1. In mode 5 the
// piano and pedal kinds name the first HUI entry for any index, while in mode 1 they name nothing.
TEST(ItemNames, NamesByIndexAndByMessageType)
{
    EXPECT_EQ(itemNameByMessageType(6, 2, 64, 11), "Hold Pedal #1*(GM)");
    EXPECT_EQ(itemNameByMessageType(6, 2, 64, 9), " E(4)");
    EXPECT_EQ(itemNameByMessageType(6, 2, 64, 10), "");
    EXPECT_EQ(itemNameByMessageType(6, 0, 64, 9), "");
    EXPECT_EQ(itemNameByMessageType(1, 2, 94, 11), "Play");
    EXPECT_EQ(itemNameByMessageType(9, 2, 77, 9), "AUTOMATION:TOUCH");
    EXPECT_EQ(itemNameByMessageType(1, 1, 94, 9), "");
    EXPECT_EQ(itemNameByMessageType(5, 3, 3, 9), "Vol.4");
    EXPECT_EQ(itemNameByMessageType(5, 0, 3, 9), "Vol.1");

    for (int index : {0, 50, 127, -1, 128})
    {
        EXPECT_EQ(itemNameForIndex(5, 0, index), "Vol.1") << index;
        EXPECT_EQ(itemNameForIndex(5, 1, index), "Vol.1") << index;
        EXPECT_EQ(itemNameForIndex(1, 0, index), "") << index;
    }
    // Index 49 of the HUI list is "SEL.7", and in mode 2 index 42 keeps the leading space its
    // difference list gives.
    EXPECT_EQ(itemNameForIndex(5, 2, 49), "SEL.7");
    EXPECT_EQ(itemNameForIndex(2, 4, 42), " Pan/Surrnd");
    EXPECT_EQ(modeItemName(10, 62), " Note Editor");
    EXPECT_EQ(modeItemName(5, 118), "Bypass");
}

// Indexes -1, 128 and 1000 fall outside every table, and every lookup path returns the empty name
// for them instead of clamping or wrapping the index.
TEST(ItemNames, IndexesOutsideTheTablesGiveTheEmptyName)
{
    for (int index : {-1, 128, 1000})
    {
        EXPECT_EQ(itemNameForIndex(5, 3, index), "") << index; // the jog wheel in Pro Tools
        EXPECT_EQ(itemNameForIndex(1, 2, index), "") << index;
        EXPECT_EQ(itemNameByMessageType(6, 2, index, 9), "") << index;
        EXPECT_EQ(itemNameByMessageType(6, 2, index, 11), "") << index;
        EXPECT_EQ(itemNameByMessageType(2, 2, index, 9), "") << index;
        EXPECT_EQ(modeItemName(5, index), "") << index;
        EXPECT_EQ(modeItemName(1, index), "") << index;
    }
}
