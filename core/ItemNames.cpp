/*
 * Builds the name lists behind the editor's Message list. Each Mackie Control group starts as a
 * copy of commonGroup and is patched by a table of index and name overrides. The HUI group, note
 * names and controller names come from their own tables. Every list is a function-local static
 * built on its first call and returned by reference. The program and pitch lists are the only
 * mutable ones: they start as 128 empty strings until fillProgramAndPitchItemNames writes "--"
 * into them. The count, value and name functions then pick a list by mode and control kind.
 */
#include "core/ItemNames.h"
#include "interp/SharedObjects.h"

#include "core/MessageType.h"

namespace
{

// Every table declared with this bound is read by makeList as exactly 128 pointers.
constexpr int itemCount = itemNameCount;
// HUI buttons offer only indices 0 to 49 of huiGroup.
constexpr int huiButtonItemCount = 50;

// One patch to the common group: the entry at index takes name, and an empty name blanks the item.
struct ItemOverride
{
    int index;
    const char* name;
};

// Names with a leading blank are stored with it.
// clang-format off
const char* const commonGroup[itemCount] = {
    /*   0 */ "REC.1", "REC.2", "REC.3", "REC.4", "REC.5", "REC.6", "REC.7", "REC.8",
    /*   8 */ "SOLO.1", "SOLO.2", "SOLO.3", "SOLO.4", "SOLO.5", "SOLO.6", "SOLO.7", "SOLO.8",
    /*  16 */ "MUTE.1", "MUTE.2", "MUTE.3", "MUTE.4", "MUTE.5", "MUTE.6", "MUTE.7", "MUTE.8",
    /*  24 */ "SEL.1", "SEL.2", "SEL.3", "SEL.4", "SEL.5", "SEL.6", "SEL.7", "SEL.8",
    /*  32 */ "Mon1", "Mon2", "Mon3", "Mon4", "Mon5", "Mon6", "Mon7", "Mon8",
    /*  40 */ "Page<<", "Page>>", "Pan", "Ins", "EQ", "FX-Send", "<<8", "8>>",
    /*  48 */ "1<", ">1", "Flip", "Edit", "Name/Value", "SMPTE/Beats", "F1", "F2",
    /*  56 */ "F3", "F4", "F5", "F6", "F7", "F8", "", "",
    /*  64 */ "", "", "", "", "", "", "Undo", "Redo",
    /*  72 */ "Save", "", "Read", "Write", "", "", "Mixer", "Motor",
    /*  80 */ "VSTi", "Master", "", "Shift", "Trnspt<", "Trnspt>", "Loop", "Punch",
    /*  88 */ "Prev", "Add", "Next", "Rewind", "FastFwd", "Stop", "Play", "Record",
    /*  96 */ "Up", "Down", "Left", "Right", "Zoom", "Scrub", "Usr B", "Usr A",
    /* 104 */ "Touch.1", "Touch.2", "Touch.3", "Touch.4", "Touch.5", "Touch.6", "Touch.7", "Touch.8",
    /* 112 */ "Touch.M", "SMPTE LED", "Beats LED", "", "", "", "", "",
    /* 120 */ "", "", "", "", "", "", "", "",
};
// clang-format on

// Where the other Mackie Control groups differ from the common one.
// clang-format off
const ItemOverride logicOverrides[] = {
    {40, "Track"}, {41, "Send"}, {42, " Pan/Surrnd"}, {43, "Plug-in"}, {45, "Instrmt"}, {51, ""},
    {70, "Shift"}, {71, ""}, {72, ""}, {74, "Read/Off"}, {76, "Trim"}, {77, "Touch"}, {78, "Latch"},
    {79, "Group"}, {80, "Save"}, {81, "Undo"}, {82, "Cancel"}, {83, "Enter"}, {84, "Marker"},
    {85, "Nudge"}, {87, "Drop"}, {88, "Replace"}, {89, "Click"}, {90, "Solos"}, {102, "User B"},
    {103, "User A"}, {113, ""}, {114, ""}};
// Samplitude replaces F1 to F8 (indices 54 to 61) with Marker1 to Marker8.
const ItemOverride samplitudeOverrides[] = {
    {40, "Track"}, {41, "AuxSend"}, {43, "Plugins"}, {45, ""}, {51, "Mixer"}, {54, "Marker1"},
    {55, "Marker2"}, {56, "Marker3"}, {57, "Marker4"}, {58, "Marker5"}, {59, "Marker6"},
    {60, "Marker7"}, {61, "Marker8"}, {67, "PrevObj"}, {68, "NextObj"}, {70, "Ctrl"},
    {71, "Option"}, {72, ""}, {73, "Cmd/Alt"}, {74, "Read/Off"}, {76, "Undo"}, {77, "Latch"},
    {78, "Touch"}, {79, "Trim"}, {80, ""}, {81, "Reduce"}, {83, "Save"}, {84, "Marker Mode"},
    {85, "Object"}, {88, ""}, {89, "Click"}, {90, ""}, {102, ""}, {103, ""}, {113, ""}, {114, ""}};
// Ableton Live blanks indices 54 to 61, the common group's F1 to F8.
const ItemOverride abletonLiveOverrides[] = {
    {40, "I/O"}, {41, "Send"}, {43, "Instrument Rack"}, {44, ""}, {45, ""}, {51, "Return Track"},
    {54, ""}, {55, ""}, {56, ""}, {57, ""}, {58, ""}, {59, ""}, {60, ""}, {61, ""}, {70, ""},
    {71, ""}, {72, ""}, {74, "View Selector"}, {75, "Track / Clip"}, {76, "Undo"},
    {77, "Show/Hid Browser"}, {78, "Show/Clp Detail"}, {79, ""}, {80, "Redo"}, {81, "Draw Mode"},
    {82, "Add"}, {83, "Follow"}, {84, "Prev"}, {85, "Next"}, {87, "Punch In"}, {88, "Punch Out"},
    {89, "Start"}, {90, "End"}, {102, ""}, {103, ""}, {113, ""}, {114, ""}};
// Reaper blanks indices 40 and 41, the common "Page<<" and "Page>>".
const ItemOverride reaperOverrides[] = {
    {40, ""}, {41, ""}, {43, "Plug-in"}, {44, ""}, {45, ""}, {51, ""}, {70, "Shift"},
    {71, "Option"}, {72, "Ctrl"}, {73, "Cmd/Alt"}, {76, "Trim"}, {77, "Touch"}, {78, "Latch"},
    {79, ""}, {80, "Save"}, {81, "Undo"}, {83, ""}, {84, "Marker Mode"}, {85, "Normal"},
    {87, "Record Mode"}, {88, ""}, {89, "Metronm"}, {90, "Solos"}, {102, ""}, {103, ""}, {113, ""},
    {114, ""}};
// Studio One names indices 64 to 69, which are empty in the common group.
const ItemOverride studioOneOverrides[] = {
    {40, ""}, {41, "Send"}, {43, "Plug-in"}, {44, ""}, {45, "FX"}, {51, "Global View"},
    {56, "F3/Mixer"}, {64, "Audio Tracks"}, {65, "Instrument"}, {66, "Aux"}, {67, "Busses"},
    {68, "Master"}, {69, "User"}, {70, "Shift"}, {71, ""}, {72, ""}, {76, "Latch"}, {77, "Touch"},
    {78, ""}, {79, ""}, {80, "Save"}, {81, "Undo"}, {82, "Cancel"}, {83, "Enter"},
    {84, "Marker Mode"}, {85, ""}, {87, "Auto Punch"}, {88, ""}, {89, "Metronm"}, {90, "Solos"},
    {95, "Record/AddMark"}, {102, ">/||"}, {103, ""}, {113, ""}, {114, ""}};
// Reason names indices 62 to 69, all empty in the common group.
const ItemOverride reasonOverrides[] = {
    {40, "Page Up"}, {41, "Page Down"}, {43, "Plugin"}, {45, "FX Send"}, {62, "MIDI TRACKS"},
    {63, "INPUTS"}, {64, "TRACKS"}, {65, "INSTRUMENT"}, {66, "AUX"}, {67, "BUSSES"},
    {68, "OUTPUTS"}, {69, "USER"}, {71, "Option"}, {73, "Cmd/Alt"}, {76, "Trim"},
    {77, "AUTOMATION:TOUCH"}, {78, ""}, {79, "Motors"}, {80, "VST"}, {82, "Cancel"}, {83, "Mixer"},
    {84, "Marker"}, {85, "Nudge"}, {86, ""}, {87, "Drop"}, {89, "Loop"}, {102, ""}, {103, ""},
    {113, ""}, {114, ""}};
// Bitwig names 62 to 65 and 69, which are empty in the common group, and blanks F6 to F8 at 59 to
// 61.
const ItemOverride bitwigOverrides[] = {
    {40, "Track"}, {41, "Send"}, {43, "Device"}, {44, "PageUp"}, {45, "PageDwn"}, {51, ""},
    {53, "Tempo/Ticks"}, {59, ""}, {60, ""}, {61, ""}, {62, " Note Editor"}, {63, " Auto Editor"},
    {64, "Toggle Device"}, {65, "Mixer"}, {69, "Browser"}, {70, "Shift"}, {71, "Option"}, {72, ""},
    {74, "Read/Off"}, {76, "Trim"}, {77, "Touch"}, {78, "Latch"}, {79, ""}, {80, ""}, {81, "Undo"},
    {82, "Cancel"}, {83, "Enter"}, {84, ""}, {85, ""}, {87, ""}, {88, "OVR"}, {89, "Metronm"},
    {90, "Groove"}, {102, ""}, {103, ""}, {113, ""}, {114, ""}};
// clang-format on

// clang-format off
const char* const huiGroup[itemCount] = {
    /*   0 */ "Vol.1", "Vol.2", "Vol.3", "Vol.4", "Vol.5", "Vol.6", "Vol.7", "Vol.8",
    /*   8 */ "Vol.M?", "Pan.1", "Pan.2", "Pan.3", "Pan.4", "Pan.5", "Pan.6", "Pan.7",
    /*  16 */ "Pan.8", "Tape Tspt?", "(nil)", "REC.1", "REC.2", "REC.3", "REC.4", "REC.5",
    /*  24 */ "REC.6", "REC.7", "REC.8", "SOLO.1", "SOLO.2", "SOLO.3", "SOLO.4", "SOLO.5",
    /*  32 */ "SOLO.6", "SOLO.7", "SOLO.8", "MUTE.1", "MUTE.2", "MUTE.3", "MUTE.4", "MUTE.5",
    /*  40 */ "MUTE.6", "MUTE.7", "MUTE.8", "SEL.1", "SEL.2", "SEL.3", "SEL.4", "SEL.5",
    /*  48 */ "SEL.6", "SEL.7", "SEL.8", "Mon1", "Mon2", "Mon3", "Mon4", "Mon5",
    /*  56 */ "Mon6", "Mon7", "Mon8", "Touch.1", "Touch.2", "Touch.3", "Touch.4", "Touch.5",
    /*  64 */ "Touch.6", "Touch.7", "Touch.8", "Ctrl", "Shift", "Alt", "Undo", "Cmd",
    /*  72 */ "Option", "Save", "Mix?", "Edit", "Transpt", "MemLock", "Send A", "Send B",
    /*  80 */ "Send C", "Send D", "Send E", "Pan", "Input", "Output", "Down?", "Left?",
    /*  88 */ "Zoom?", "Right?", "Up?", "Scrub?", "Rewind", "FastFwd", "Stop", "Play",
    /*  96 */ "Record", "Loop", "Punch", "IN", "OUT", "Flip", "1<", "<<8",
    /* 104 */ ">1", "8>>", "Enter", "Suspend", "?Latch", "?Read", "?Off", "?Write",
    /* 112 */ "?Touch", "?Trim", "Assign", "Cancel", "Plugin Assign", "Compare", "Bypass", "",
    /* 120 */ "", "", "", "", "", "", "", "",
};
// clang-format on

// Controller names; every other controller is "--".
// clang-format off
const ItemOverride controllerNames[] = {
    {0, "Bank MSB*(GS)"}, {1, "Modulation(GM)"}, {2, "Breath"}, {4, "Foot Pedal"},
    {5, "Portamento Time(GM)"}, {6, "Data Entry MSB(GM)"}, {7, "Volume*(GM)"}, {8, "Balance(GM)"},
    {10, "Pan(GM)"}, {11, "Expression*(GM)"}, {16, "Gp Control #1"}, {17, "Gp Control #2"},
    {18, "Gp Control #3"}, {19, "Gp Control #4"}, {20, "Gp Control #5"}, {21, "Gp Control #6"},
    {22, "Gp Control #7"}, {23, "Gp Control #8"}, {38, "Data Entry LSB"},
    {64, "Hold Pedal #1*(GM)"}, {65, "Portamento(Gs)"}, {66, "Sostenuto(Gs)"},
    {67, "Soft Pedal(Gs)"}, {68, "Legato Pedal"}, {69, "Hold Pedal #2"}, {70, "Sound Variation"},
    {71, "Sound Timbre"}, {72, "Sound Release Time"}, {73, "Sound Attack Time"},
    {74, "Sound Brightness"}, {75, "Sound Control #6"}, {76, "Sound Control #7"},
    {77, "Sound Control #8"}, {78, "Sound Control #9"}, {79, "Sound Control #10"},
    {80, "GP Control #5"}, {81, "GP Control #6"}, {82, "GP Control #7"}, {83, "GP Control #8"},
    {84, "Portamento Control(GS)"}, {91, "Reverb Level(GS)"}, {92, "Tremolo Depth"},
    {93, "Chorus Level(GS)"}, {94, "Celeste Depth"}, {95, "Phaser Depth"}, {96, "Data Increment"},
    {97, "Data Decrement"}, {98, "Non-RPN*Param LSB(GS)"}, {99, "Non-RPN*Param MSB(GS)"},
    {100, "RPN*Parameter LSB(GM)"}, {101, "RPN*Parameter MSB(GM)"}, {120, "All Sound Off*(GS)"},
    {121, "Reset All Contorllers(GM)"}, {122, "Local On/Off"}, {123, "All Notes Off*(GM)"},
    {124, "Omni Mode Off"}, {125, "Omni Mode On"}, {126, "Mono Mode On"}, {127, "Poly Mode On"}};
// clang-format on

const char* const pitchClassNames[12] = {" C", "C#", " D", "D#", " E", " F",
                                         "F#", " G", "G#", " A", "A#", " B"};

// The array reference type fixes the length at 128, so a table of another length does not compile.
juce::StringArray makeList(const char* const (&names)[itemCount])
{
    return juce::StringArray(names, itemCount);
}

// The override count is deduced from the array. Entries apply in order, so a repeated index would
// keep its last name. Indices must stay within 0 to 127 so the group keeps 128 entries.
template <size_t overrideCount>
juce::StringArray makeGroup(const ItemOverride (&overrides)[overrideCount])
{
    auto group = makeList(commonGroup);
    for (const auto& entry : overrides)
        group.set(entry.index, entry.name);
    return group;
}

// Note n gets pitch class n % 12 and octave n / 12 - 1. So 0 gives " C(-1)", 60 gives " C(4)", 61
// gives "C#(4)" and 127 gives " G(9)".
juce::StringArray makeNoteNames()
{
    juce::StringArray names;
    for (int note = 0; note < itemCount; ++note)
        names.add(juce::String(pitchClassNames[note % 12]) + "(" + juce::String(note / 12 - 1) +
                  ")");
    return names;
}

// All 128 entries start as "--" and named controllers replace theirs. Controller 7 becomes
// "Volume*(GM)" while 3 stays "--".
juce::StringArray makeControllerNames()
{
    juce::StringArray names;
    for (int i = 0; i < itemCount; ++i)
        names.add("--");
    for (const auto& entry : controllerNames)
        names.set(entry.index, entry.name);
    return names;
}

// Returned as a non-const reference so fillProgramAndPitchItemNames can write through it.
juce::StringArray& programItemNames()
{
    static juce::StringArray names = []
    {
        juce::StringArray empty;
        for (int i = 0; i < itemCount; ++i)
            empty.add({});
        return empty;
    }();
    return names;
}

juce::StringArray& pitchItemNames()
{
    // A separate list, copied from the program list at its own first call; writing one does not
    // change the other.
    static juce::StringArray names = programItemNames();
    return names;
}

// Only these three kinds carry item values. Any other kind gets value 0 and, outside HUI, an empty
// name.
bool isItemKind(ControlKind kind)
{
    return kind == ControlKind::button || kind == ControlKind::jogWheel ||
           kind == ControlKind::fader;
}

} // namespace

const juce::StringArray& modeItemNames(DawMode mode)
{
    // All groups are built on the first call, whatever the mode asked for.
    static const juce::StringArray common = makeList(commonGroup);
    static const juce::StringArray logic = makeGroup(logicOverrides);
    static const juce::StringArray samplitude = makeGroup(samplitudeOverrides);
    static const juce::StringArray abletonLive = makeGroup(abletonLiveOverrides);
    static const juce::StringArray reaper = makeGroup(reaperOverrides);
    static const juce::StringArray studioOne = makeGroup(studioOneOverrides);
    static const juce::StringArray reason = makeGroup(reasonOverrides);
    static const juce::StringArray bitwig = makeGroup(bitwigOverrides);

    // Nuendo, Cubase, User Defined and any value outside 0 to 10 reach default and get the common
    // group.
    switch (mode.getValue())
    {
    case DawMode::logic:
        return logic;
    case DawMode::samplitude:
        return samplitude;
    case DawMode::abletonLive:
        return abletonLive;
    case DawMode::proTools:
        return huiItemNames();
    case DawMode::reaper:
        return reaper;
    case DawMode::studioOne:
        return studioOne;
    case DawMode::reason:
        return reason;
    case DawMode::bitwig:
        return bitwig;
    default:
        return common;
    }
}

const juce::StringArray& huiItemNames()
{
    static const juce::StringArray names = makeList(huiGroup);
    return names;
}

const juce::StringArray& messageTypeItemNames(int typeIndex)
{
    static const juce::StringArray notes = makeNoteNames();
    static const juce::StringArray controllers = makeControllerNames();
    // Empty, so indexing it gives the empty string for any index.
    static const juce::StringArray none;

    switch (typeIndex)
    {
    case MessageType::note:
        return notes;
    case MessageType::cc:
        return controllers;
    case MessageType::program:
        return programItemNames();
    case MessageType::pitch:
        return pitchItemNames();
    default:
        return none;
    }
}

void fillProgramAndPitchItemNames()
{
    // Replaces entries in place, keeping 128 in each list; calling it again changes nothing.
    for (auto* names : {&programItemNames(), &pitchItemNames()})
        for (auto& name : *names)
            name = "--";
}

const juce::StringArray& velocityCurveNames()
{
    static const juce::StringArray names{"Curve 1", "Curve 2", "Curve 3", "Curve 4",
                                         "Curve 5", "Curve 6", "Curve 7"};
    return names;
}

const juce::StringArray& octaveShiftNames()
{
    static const juce::StringArray names{"-4", "-3", "-2", "-1", "0",  "+1", "+2",
                                         "+3", "+4", "+5", "+6", "+7", "+8"};
    return names;
}

const juce::StringArray& transpositionNames()
{
    // A separate copy holding the same 13 names as the octave shift list.
    static const juce::StringArray names = octaveShiftNames();
    return names;
}

const juce::StringArray& clockwiseNames()
{
    static const juce::StringArray names{"Yes", "No"};
    return names;
}

const juce::StringArray& sustainNames()
{
    static const juce::StringArray names{"by treading", "by loosening"};
    return names;
}

// In HUI, buttons get 50 items and any other kind 0, so a HUI fader or jog wheel offers none.
// Every Mackie Control mode gives 128 for every kind, including kinds whose values are all 0.
int itemCountForKind(DawMode mode, ControlKind kind)
{
    if (mode.isHui())
        return kind == ControlKind::button ? huiButtonItemCount : 0;
    return itemCount;
}

// The mode is ignored. A button, jog wheel or fader item's value is its index (index 94 gives 94);
// other kinds give 0.
int itemValueForIndex(DawMode, ControlKind kind, int index)
{
    return isItemKind(kind) ? index : 0;
}

juce::String itemNameForIndex(DawMode mode, ControlKind kind, int index)
{
    // In HUI, kinds other than buttons, jog wheels and faders read entry 0, "Vol.1", rather than
    // an empty name.
    if (mode.isHui())
        return huiItemNames()[isItemKind(kind) ? index : 0];
    return isItemKind(kind) ? modeItemNames(mode)[index] : juce::String();
}

juce::String itemNameByMessageType(DawMode mode, ControlKind kind, int index, int typeCode)
{
    if (mode.isHui())
        return itemNameForIndex(mode, kind, index);
    if (!isItemKind(kind))
        return {};
    // The type code picks the list. With a note type, index 60 gives " C(4)"; an index matching no
    // list gives the empty list and so an empty name.
    if (isUserDefinedMode(mode))
        return messageTypeItemNames(messageTypeIndexForCode(typeCode))[index];
    return modeItemNames(mode)[index];
}

juce::String modeItemName(DawMode mode, int index)
{
    return modeItemNames(mode)[index];
}

// A linear search. Outside HUI a non-item kind has 128 zero values, so value 0 finds index 0 and
// anything else gives -1. In HUI a button value of 50 or more, and any value for other kinds,
// gives -1.
int indexOfItemValue(DawMode mode, ControlKind kind, int value)
{
    const auto count = itemCountForKind(mode, kind);
    for (int i = 0; i < count; ++i)
        if (itemValueForIndex(mode, kind, i) == value)
            return i;
    return -1;
}

int itemCountForKindForBox(DawMode mode, ControlKind kind)
{
    // This and the next two forward their arguments unchanged.
    return itemCountForKind(mode, kind);
}

int itemValueForIndexForBox(DawMode mode, ControlKind kind, int index)
{
    return itemValueForIndex(mode, kind, index);
}

int indexOfItemValueForBox(DawMode mode, ControlKind kind, int value)
{
    return indexOfItemValue(mode, kind, value);
}
