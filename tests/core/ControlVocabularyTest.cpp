/*
 * Pins the fixed vocabulary of controls, kinds, message types and DAW modes. For every control id
 * it checks the kind, the button index and five option flags, then the two shared comparison
 * helpers, and finally the name, code and display-name tables of ControlKind, MessageType and
 * DawMode together with the fallback each gives for an out-of-range number or unknown text. The
 * tests call only free functions and small value types, so they share no state and can run in any
 * order.
 */
#include "core/ControlIds.h"
#include "core/ControlKind.h"
#include "core/DawMode.h"
#include "core/MessageType.h"

#include <gtest/gtest.h>

// Walks ids 0 to 36 plus -1 and checks both lookups for each one; -1 in either slot means no kind
// or no button. Buttons 1 to 17 take indexes 0 to 16 in order, and id 18 is the kind-3 control
// with no index. Ids 19 and 20 resume at 18 and 19, so none of the listed ids gets index 17.
TEST(ControlVocabularyIds, KindAndButtonIndexOfEveryId)
{
    // id: kind, button index
    // clang-format off
    const std::map<int, std::pair<int, int>> expected = {
        {0, {-1, -1}},
        {1, {2, 0}},
        {2, {2, 1}},
        {3, {2, 2}},
        {4, {2, 3}},
        {5, {2, 4}},
        {6, {2, 5}},
        {7, {2, 6}},
        {8, {2, 7}},
        {9, {2, 8}},
        {10, {2, 9}},
        {11, {2, 10}},
        {12, {2, 11}},
        {13, {2, 12}},
        {14, {2, 13}},
        {15, {2, 14}},
        {16, {2, 15}},
        {17, {2, 16}},
        {18, {3, -1}},
        {19, {2, 18}},
        {20, {2, 19}},
        {21, {4, -1}},
        {22, {-1, -1}},
        {23, {-1, -1}},
        {24, {-1, -1}},
        {25, {-1, -1}},
        {26, {-1, -1}},
        {27, {-1, -1}},
        {28, {-1, -1}},
        {29, {-1, -1}},
        {30, {-1, -1}},
        {31, {0, -1}},
        {32, {1, -1}},
        {33, {1, -1}},
        {34, {1, -1}},
        {35, {1, -1}},
        {36, {-1, -1}},
        {-1, {-1, -1}},
    };
    // clang-format on

    for (const auto& [id, kindAndIndex] : expected)
    {
        // The id is streamed into each failure message, so a mismatch names the control that
        // broke.
        EXPECT_EQ(controlKindForId(id), kindAndIndex.first) << id;
        EXPECT_EQ(buttonIndexForControl(id), kindAndIndex.second) << id;
    }
}

// Checks five predicates for every id from -1 up to controlCount + 1, so the ids just outside the
// valid range are covered too. Only the six ids in the table may report any flag.
TEST(ControlVocabularyIds, OptionsAndFixedSettingsOfEveryId)
{
    struct Settings
    {
        bool pedalPolarity, turningDirection, fixedMessageType, fixedChannel, fixedNumber;
    };
    // Every id not listed has none of them.
    // clang-format off
    const std::map<int, Settings> expected = {
        {18, {false, true,  false, false, false}},
        {19, {false, false, true,  false, false}},
        {20, {false, true,  true,  false, false}},
        {21, {false, false, false, true,  false}},
        {32, {true,  false, false, false, false}},
        {34, {false, false, false, false, true}},
    };
    // clang-format on

    for (int id = -1; id <= controlCount + 1; ++id)
    {
        const auto found = expected.find(id);
        // A value-initialized Settings has all five flags false, which is what an unlisted id must
        // report; id 33, for example, finds nothing and expects every predicate to be false.
        const auto settings = found != expected.end() ? found->second : Settings{};
        EXPECT_EQ(hasPedalPolarity(id), settings.pedalPolarity) << id;
        EXPECT_EQ(hasTurningDirection(id), settings.turningDirection) << id;
        EXPECT_EQ(hasFixedMessageType(id), settings.fixedMessageType) << id;
        EXPECT_EQ(hasFixedChannel(id), settings.fixedChannel) << id;
        EXPECT_EQ(hasFixedNumber(id), settings.fixedNumber) << id;
    }
}

// Both ends of the range count as inside: 1 and 35 pass for 1 to 35, while 0 and 36, one step
// outside, fail.
TEST(ControlVocabularyIds, SharedComparisonsIncludeBothBounds)
{
    EXPECT_TRUE(equals(3, 3));
    EXPECT_FALSE(equals(3, 4));
    EXPECT_TRUE(inRange(1, 1, 35));
    EXPECT_TRUE(inRange(35, 1, 35));
    EXPECT_FALSE(inRange(0, 1, 35));
    EXPECT_FALSE(inRange(36, 1, 35));
}

// Round-trips each of the five kind values through its name and back. Numbers outside 0 to 4 give
// an empty name. Text must match exactly, so any difference in case, padding or separator falls
// back to the default kind 2, the button.
TEST(ControlVocabularyKind, NamesAndTheirFallbacks)
{
    const char* names[] = {"piano", "pedal-and-wheel", "button", "jog-wheel", "fader"};
    for (int value = 0; value < 5; ++value)
    {
        EXPECT_EQ(ControlKind(value).toString(), names[value]);
        EXPECT_EQ(ControlKind(juce::String(names[value])).getValue(), value);
    }

    EXPECT_EQ(ControlKind().getValue(), 2);
    EXPECT_EQ(ControlKind(-1).toString(), "");
    EXPECT_EQ(ControlKind(5).toString(), "");
    for (const char* other : {"", "Piano", " piano", "piano ", "jog wheel", "FADER"})
        EXPECT_EQ(ControlKind(juce::String(other)).getValue(), 2) << other;
}

// Index order note, cc, program, pitch maps to codes 9, 11, 12, 14, and all three lookups must
// agree in both directions. Unlike ControlKind, an unknown or empty name falls back to index 0,
// note, as "CC" and " cc" show.
TEST(ControlVocabularyMessageType, NamesCodesAndTheirFallbacks)
{
    const char* names[] = {"note", "cc", "program", "pitch"};
    const int codes[] = {9, 11, 12, 14};
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ(MessageType(index).toString(), names[index]);
        EXPECT_EQ(MessageType(juce::String(names[index])).getIndex(), index);
        EXPECT_EQ(messageTypeCodeForIndex(index), codes[index]);
        EXPECT_EQ(messageTypeIndexForCode(codes[index]), index);
        EXPECT_EQ(messageTypeNameForCode(codes[index]), names[index]);
    }

    EXPECT_EQ(MessageType(juce::String("CC")).getIndex(), 0);
    EXPECT_EQ(MessageType(juce::String(" cc")).getIndex(), 0);
    EXPECT_EQ(MessageType(juce::String()).getIndex(), 0);
    // A MessageType built from a name is passed where an index is expected, so "pitch" goes to
    // index 3 and then to code 14.
    EXPECT_EQ(messageTypeCodeForIndex(MessageType(juce::String("pitch"))), 14);
    EXPECT_EQ(MessageType(4).toString(), "");
    EXPECT_EQ(MessageType(-1).toString(), "");

    // Any code other than the four, including 0, -1 and values above 15, gives index -1 and an
    // empty name; the reverse lookup on an index outside 0 to 3 gives code 0.
    for (int code : {0, 8, 10, 13, 15, 0x19, 0x99, -1})
    {
        EXPECT_EQ(messageTypeIndexForCode(code), -1) << code;
        EXPECT_EQ(messageTypeNameForCode(code), "") << code;
    }
    EXPECT_EQ(messageTypeCodeForIndex(4), 0);
    EXPECT_EQ(messageTypeCodeForIndex(-1), 0);

    EXPECT_EQ(messageTypeDisplayNames(),
              juce::StringArray({"Note", "CC", "Program", "Pitch Bend"}));
}

// For each of the 11 modes, checks the short name, the display name, the name round trip and the
// protocol. Only value 5 reports HUI, every other value reports MCP, and only 6 is user defined.
// The default mode is 1, and out-of-range values have empty names yet still report MCP and not
// user defined.
TEST(ControlVocabularyDawMode, NamesDisplayNamesAndProtocols)
{
    const char* shortNames[] = {"Nuendo",       "Cubase",    "Logic",        "Samplitude",
                                "Ableton Live", "Pro Tools", "User Defined", "Reaper",
                                "Studio One",   "Reason",    "Bitwig"};
    const char* displayNames[] = {"Nuendo (MCP)",       "Cubase (MCP)",       "Logic Pro (MCP)",
                                  "Samplitude (MCP)",   "Ableton Live (MCP)", "Pro Tools (HUI)",
                                  "User Defined (MCP)", "Reaper (MCP)",       "Studio One (MCP)",
                                  "Reason (MCP)",       "Bitwig (MCP)"};

    for (int value = 0; value < 11; ++value)
    {
        const DawMode mode(value);
        EXPECT_EQ(mode.toString(), shortNames[value]);
        EXPECT_EQ(mode.getDisplayName(), displayNames[value]);
        EXPECT_EQ(DawMode(juce::String(shortNames[value])).getValue(), value);
        EXPECT_EQ(mode.isProTools(), value == 5);
        EXPECT_EQ(mode.isHui(), value == 5);
        EXPECT_EQ(mode.isMcp(), value != 5);
        EXPECT_EQ(isUserDefinedMode(mode), value == 6);
    }

    EXPECT_EQ(DawMode().getValue(), 1);
    for (int value : {-1, 11, 100})
    {
        EXPECT_EQ(DawMode(value).toString(), "") << value;
        EXPECT_EQ(DawMode(value).getDisplayName(), "") << value;
        EXPECT_TRUE(DawMode(value).isMcp()) << value;
        EXPECT_FALSE(isUserDefinedMode(DawMode(value))) << value;
    }
}

// Parsing trims surrounding whitespace, tabs and newlines included, and then needs an exact match
// of a short name. A lower-case name, an empty string, a display name or a doubled inner space all
// fall back to the default value 1.
TEST(ControlVocabularyDawMode, NamesAreTrimmedThenComparedExactly)
{
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {" Reaper ", 7},
        {"\tPro Tools\n", 5},
        {"reaper", 1},
        {"", 1},
        {"Logic Pro (MCP)", 1},
        {"User  Defined", 1},
        {"  Studio One", 8},
        {"Bitwig", 10},
        {"Nuendo", 0},
    };
    // clang-format on

    for (const auto& [name, value] : cases)
        EXPECT_EQ(DawMode(juce::String(name)).getValue(), value) << name;
}
