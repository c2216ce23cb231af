/*
 * Tests the rules that decide which MIDI port names the firmware wizard lists, accepts as
 * upgrade-mode ports, shows, counts and picks for a product. A fixture installs a simulated MIDI
 * backend through a scoped backend, so every free function under test reads the simulated ports.
 * The fixture also resets the shared tolerantMode and automaticMode flags before each test,
 * because several rules depend on them. Separate tests use their own backends for a port list that
 * grows while it is read, and for pure string helpers that read no ports.
 */
#include "firmware/PortNameRules.h"
#include "firmware/WizardState.h"
#include "sim/SimMidiBackend.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvale;

namespace
{

// First port of one keyboard unit. Its trailing note ties it to product 135, which is the id the
// counting tests pass.
const juce::String keyboard = "Tessark 5S (Ambrel III)"; // product 135
// Second port of the same unit. The MIDIOUT2 prefix wraps the first port's name, and the rules
// treat that as a further port of an existing unit rather than a new unit.
const juce::String keyboardPort2 = "MIDIOUT2 (Tessark 5S (Ambrel III))";

// Builds a juce::StringArray from literals in the given order, duplicates included, so expected
// lists can be compared whole with EXPECT_EQ.
juce::StringArray names(std::initializer_list<const char*> list)
{
    juce::StringArray result;
    for (const char* name : list)
        result.add(name);
    return result;
}

class PortNameRulesTest : public ::testing::Test
{
protected:
    // Each test starts in strict manual mode. The flags are shared state, so a value set by an
    // earlier test would otherwise carry into the next one.
    void SetUp() override
    {
        tolerantMode = false;
        automaticMode = false;
    }

    void addOutputs(const juce::StringArray& list)
    {
        for (const auto& name : list)
            backend.addOutputPort(name, nullptr);
    }

    void addInputs(const juce::StringArray& list)
    {
        for (const auto& name : list)
            backend.addInputPort(name);
    }

    nerrow::sim::SimMidiBackend backend;
    // Makes backend the source the rules read for the test's lifetime. It is declared after
    // backend so it is destroyed first and never refers to a destroyed backend.
    nerrow::ScopedMidiPortBackend scope{backend};
};

TEST_F(PortNameRulesTest, WhichNamesEachListTakes)
{
    // Each row gives one name's expected result in three lists: the upgrade-port list (devicePort
    // false), the tolerant device list and the strict device list.
    struct Case
    {
        const char* name;
        bool upgradePort;  // devicePort false
        bool tolerantList; // devicePort true, tolerant
        bool strictList;   // devicePort true, not tolerant
    };
    const std::vector<Case> cases = {
        {"Tessark 5S (Ambrel III)", false, true, true},
        {"2- Tessark 5S (Ambrel III)", false, true, true},
        {"MIDIOUT2 (Tessark 5S (Ambrel III))", false, true, false},
        {"midiin3 (Castrel X)", false, true, false},
        {"Castrel X port 2", false, true, false},
        {"Castrel X port 10", false, true, true},
        {"Microsoft GS Wavetable Synth", false, false, false},
        {"microsoft thing", false, true, true},
        {"Midi Through Port-0", false, false, false},
        {"MIDI THROUGH", false, false, false},
        {"Quorvale firmware upgrade", true, true, false},
        {"2- Quorvale firmware upgrade", true, true, false},
        {"quorvale firmware upgrade", false, true, true},
        {"Microsoft Quorvale firmware upgrade", true, false, false},
        {"  Quorvale Midi Out  ", false, true, true},
    };

    // In the device lists, tolerance decides further ports: the strict list drops MIDIOUT2 (...),
    // midiin3 (...) and "port 2" names, yet keeps "port 10". The system synth and through ports
    // are dropped in both lists.
    for (const auto& c : cases)
    {
        // For upgrade ports the tolerance argument makes no difference, and isAcceptedUpgradePort
        // agrees with the list. The upgrade name must keep its exact letter case, and a
        // system-port prefix rules it out.
        EXPECT_EQ(isListedMidiPort(c.name, false, false), c.upgradePort) << c.name;
        EXPECT_EQ(isListedMidiPort(c.name, false, true), c.upgradePort) << c.name;
        EXPECT_EQ(isAcceptedUpgradePort(c.name), c.upgradePort) << c.name;
        EXPECT_EQ(isListedMidiPort(c.name, true, true), c.tolerantList) << c.name;
        EXPECT_EQ(isListedMidiPort(c.name, true, false), c.strictList) << c.name;
    }
}

TEST_F(PortNameRulesTest, MakerPortIsAnUpgradePortOnlyInTolerantManualMode)
{
    struct Case
    {
        bool tolerant;
        bool automatic;
        bool makerPortAccepted;
    };
    // Only the tolerant, non-automatic pair accepts the maker's own port as an upgrade port,
    // whatever its spaces or letter case. In all four pairs the upgrade name is accepted with a
    // "2- " prefix, while its lower-case form and a plain maker port are rejected.
    for (const Case c : {Case{false, false, false}, Case{true, false, true},
                         Case{true, true, false}, Case{false, true, false}})
    {
        tolerantMode = c.tolerant;
        automaticMode = c.automatic;
        EXPECT_EQ(isAcceptedUpgradePort("  Quorvale Midi Out  "), c.makerPortAccepted);
        EXPECT_EQ(isListedMidiPort("  QUORVALE MIDI Out  ", false, false), c.makerPortAccepted);
        EXPECT_TRUE(isAcceptedUpgradePort("2- Quorvale firmware upgrade"));
        EXPECT_FALSE(isAcceptedUpgradePort("quorvale firmware upgrade"));
        EXPECT_FALSE(isAcceptedUpgradePort("Quorvale Out"));
    }
}

TEST_F(PortNameRulesTest, UpgradeModeNameNeedsExactCase)
{
    // The upgrade-mode test is case-sensitive, and only a name that passes it gets the manager
    // display name. Every other name, the all-caps upgrade name included, is shown unchanged.
    EXPECT_TRUE(isUpgradeModePortName("2- Quorvale firmware upgrade"));
    EXPECT_FALSE(isUpgradeModePortName("2- quorvale firmware upgrade"));
    EXPECT_EQ(getPortDisplayName("2- Quorvale firmware upgrade"),
              "Quorvale firmware upgrade manager");
    EXPECT_EQ(getPortDisplayName("QUORVALE FIRMWARE UPGRADE"), "QUORVALE FIRMWARE UPGRADE");
    EXPECT_EQ(getPortDisplayName(keyboard), keyboard);
}

TEST_F(PortNameRulesTest, FilteredListsDropDuplicatesBlanksAndUnlistedPorts)
{
    // The outputs mix a system synth, an empty name, a whitespace-only name, an exact duplicate, a
    // copy that differs only in case, a further port, an upgrade port and a through port.
    addOutputs(names({"Microsoft GS Wavetable Synth", "Tessark 5S (Ambrel III)", "", "   ",
                      "MIDIOUT2 (Tessark 5S (Ambrel III))", "Tessark 5S (Ambrel III)",
                      "2- Quorvale firmware upgrade", "Castrel X", "tessark 5s (ambrel iii)",
                      "Midi Through Port-0"}));
    addInputs(names({"Tessark 5S (Ambrel III)", "MIDIIN2 (Tessark 5S (Ambrel III))", "\t"}));

    // Strict list: blanks, the system and through ports, the exact duplicate, the further port and
    // the upgrade port all go. The lower-case copy stays, because duplicates are matched with
    // their letter case.
    const auto strict = names({"Tessark 5S (Ambrel III)", "Castrel X", "tessark 5s (ambrel iii)"});
    // The tolerant list also keeps the further port and the upgrade port, in the order they first
    // appear.
    const auto tolerant =
        names({"Tessark 5S (Ambrel III)", "MIDIOUT2 (Tessark 5S (Ambrel III))",
               "2- Quorvale firmware upgrade", "Castrel X", "tessark 5s (ambrel iii)"});
    // With devicePort false, only the upgrade port passes, whatever the tolerance.
    const auto upgrade = names({"2- Quorvale firmware upgrade"});

    EXPECT_EQ(getFilteredMidiPorts(true, true, false), strict);
    EXPECT_EQ(getFilteredMidiPorts(true, true, true), tolerant);
    EXPECT_EQ(getFilteredMidiPorts(true, false, false), upgrade);
    EXPECT_EQ(getFilteredMidiPorts(true, false, true), upgrade);
    // The second argument of getFilteredMidiPortsStrict is the strict flag, so true gives the
    // strict list and false gives the tolerant one.
    EXPECT_EQ(getFilteredMidiPortsStrict(true, true), strict);
    EXPECT_EQ(getFilteredMidiPortsStrict(true, false), tolerant);

    // Display names keep the tolerant list's order, and only the upgrade port is replaced by its
    // display name.
    EXPECT_EQ(getMidiPortDisplayNames(true, true, true),
              names({"Tessark 5S (Ambrel III)", "MIDIOUT2 (Tessark 5S (Ambrel III))",
                     "Quorvale firmware upgrade manager", "Castrel X", "tessark 5s (ambrel iii)"}));

    // Inputs follow the same rules. The strict list drops the MIDIIN2 further port and the
    // tolerant list keeps it. The tab-only name is dropped, and no input passes as an upgrade
    // port.
    EXPECT_EQ(getFilteredMidiPorts(false, true, false), names({"Tessark 5S (Ambrel III)"}));
    EXPECT_EQ(getFilteredMidiPorts(false, true, true),
              names({"Tessark 5S (Ambrel III)", "MIDIIN2 (Tessark 5S (Ambrel III))"}));
    EXPECT_TRUE(getFilteredMidiPorts(false, false, true).isEmpty());
}

TEST_F(PortNameRulesTest, ListsFollowPortsThatComeAndGo)
{
    // Each call sees the ports present at that moment: adding and then removing one port changes
    // both the list and the unit count.
    EXPECT_TRUE(getFilteredMidiPorts(true, true, true).isEmpty());
    const int port = backend.addOutputPort(keyboard, nullptr);
    EXPECT_EQ(getFilteredMidiPorts(true, true, true), names({"Tessark 5S (Ambrel III)"}));
    EXPECT_EQ(countUnitsWithProductId(135), 1);
    backend.removePort(port);
    EXPECT_TRUE(getFilteredMidiPorts(true, true, true).isEmpty());
    EXPECT_EQ(countUnitsWithProductId(135), 0);
}

TEST_F(PortNameRulesTest, DisplayNameMapsBackToTheFirstUpgradePort)
{
    // With no ports at all, the manager display name maps to an empty string.
    EXPECT_EQ(getPortNameForDisplayName("Quorvale firmware upgrade manager"), "");

    addOutputs(names({"Tessark 5S (Ambrel III)", "1- Quorvale firmware upgrade",
                      "2- Quorvale firmware upgrade"}));

    // Two upgrade ports show the same display name, so mapping back cannot tell them apart.
    EXPECT_EQ(getMidiPortDisplayNames(true, true, true),
              names({"Tessark 5S (Ambrel III)", "Quorvale firmware upgrade manager",
                     "Quorvale firmware upgrade manager"}));

    struct Case
    {
        const char* displayName;
        const char* portName;
    };
    // The manager name maps to the first upgrade port. Listed, unlisted and wrong-case names come
    // back unchanged, while a raw upgrade port name and the bare upgrade name map to an empty
    // string.
    const std::vector<Case> cases = {
        {"Quorvale firmware upgrade manager", "1- Quorvale firmware upgrade"},
        {"Tessark 5S (Ambrel III)", "Tessark 5S (Ambrel III)"},
        {"Not listed at all", "Not listed at all"},
        {"quorvale firmware upgrade manager", "quorvale firmware upgrade manager"},
        {"2- Quorvale firmware upgrade", ""},
        {"Quorvale firmware upgrade", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getPortNameForDisplayName(c.displayName), c.portName) << c.displayName;
}

// Lists one more keyboard port in front each time the outputs are read.
class GrowingBackend : public nerrow::MidiPortBackend
{
public:
    // Returns the list as it was, then inserts a new keyboard name at the front. Example: the
    // first read returns only the upgrade port and then inserts "... 1", so the second read
    // returns "... 1" followed by the upgrade port.
    juce::StringArray getOutputNames() override
    {
        const auto current = outputs;
        outputs.insert(0, "Tessark 5S (Ambrel III) " + juce::String(outputs.size()));
        return current;
    }
    juce::StringArray getInputNames() override { return {}; }
    std::unique_ptr<nerrow::MidiOutputPort> openOutput(int) override { return nullptr; }
    std::unique_ptr<nerrow::MidiInputPort> openInput(int, juce::MidiInputCallback&) override
    {
        return nullptr;
    }

    // Starts with a single upgrade port.
    juce::StringArray outputs{"2- Quorvale firmware upgrade"};
};

// Each read pushes the upgrade port one place back. An index found in one read and applied to a
// later read would therefore land on a keyboard name, so the expected result needs the lookup to
// resolve against the list it searched.
TEST(PortNameRulesRace, DisplayNameNeverMapsToAPortThatAppearedMeanwhile)
{
    GrowingBackend growing;
    nerrow::ScopedMidiPortBackend scope(growing);
    EXPECT_EQ(getPortNameForDisplayName("Quorvale firmware upgrade manager"),
              "2- Quorvale firmware upgrade");
}

TEST_F(PortNameRulesTest, CountsAndIndexesOverTheListedPorts)
{
    addOutputs(names({"Microsoft GS Wavetable Synth", "2- Quorvale firmware upgrade",
                      "QUORVALE FIRMWARE UPGRADE", "Tessark 5S (Ambrel III)",
                      "Tessark 5S (Ambrel III)", "MIDIOUT2 (Castrel X)"}));
    addInputs(names({"Quorvale firmware upgrade"}));

    // As listed: duplicates count, any letter case counts.
    EXPECT_EQ(countMidiPortsMatching("Quorvale firmware upgrade", true), 2);
    // With false, only inputs are searched. The lower-case query still matches the one input,
    // because matching ignores letter case.
    EXPECT_EQ(countMidiPortsMatching("quorvale firmware upgrade", false), 1);
    // A part of the name is enough to match, and both exact duplicates count, giving 2.
    EXPECT_EQ(countMidiPortsMatching("tessark 5s", true), 2);
    EXPECT_EQ(countMidiPortsMatching("Castrel M", true), 0);

    // In the filtered list, without the system port and the duplicate.
    EXPECT_EQ(indexOfMidiPort("castrel x", true), 3);
    EXPECT_EQ(indexOfMidiPort("Quorvale firmware upgrade", true), 0);
    // The system port is not listed, so even a partial match on it finds nothing.
    EXPECT_EQ(indexOfMidiPort("Microsoft", true), -1);
    // false searches inputs, and the only input does not contain this text.
    EXPECT_EQ(indexOfMidiPort("Castrel X", false), -1);
}

TEST_F(PortNameRulesTest, FindsTheFirstPortOfAProduct)
{
    const auto list = names({"Microsoft GS Wavetable Synth", "MIDIOUT2 (Tessark 5S VST)",
                             "Tessark 5S (Ambrel III)", "Tessark 8S"});
    // The first name in list order that belongs to the product is returned, a further port
    // included, even though the plain name comes later. An id with no port, or an empty list,
    // gives an empty string.
    EXPECT_EQ(findPortNameForProduct(ProductId(135), list), "MIDIOUT2 (Tessark 5S VST)");
    EXPECT_EQ(findPortNameForProduct(ProductId(126), list), "Tessark 8S");
    EXPECT_EQ(findPortNameForProduct(ProductId(137), list), "");
    EXPECT_EQ(findPortNameForProduct(ProductId(135), {}), "");
}

TEST_F(PortNameRulesTest, UpgradeAndTargetCountsStaySeparable)
{
    struct Case
    {
        int upgradePorts;
        int keyboardPorts;
        int expected;
    };
    // The packed value is upgrade ports times 16 plus the product's ports capped at 15. Example
    // {1, 2}: 1 * 16 + 2 = 18. With 16 or 40 keyboard ports the cap keeps 15, so packed / 16 still
    // gives the upgrade count.
    const std::vector<Case> cases = {
        {0, 0, 0},
        {1, 2, 18},
        {1, 0, 16},
        {2, 1, 33},
        {0, 15, 15},
        // Sixteen or more ports of the product must not pass for an upgrade-mode port.
        {0, 16, 15},
        {0, 40, 15},
        {1, 20, 31},
    };
    for (const auto& c : cases)
    {
        // Each row gets its own backend and scope, so the ports of one row never reach the next.
        nerrow::sim::SimMidiBackend ports;
        nerrow::ScopedMidiPortBackend use(ports);
        ports.addOutputPort("Microsoft GS Wavetable Synth", nullptr);
        // Upgrade ports alternate in letter case, and both cases are counted here.
        for (int i = 0; i < c.upgradePorts; ++i)
            ports.addOutputPort(
                i % 2 == 0 ? "Quorvale firmware upgrade" : "quorvale firmware upgrade", nullptr);
        for (int i = 0; i < c.keyboardPorts; ++i)
            ports.addOutputPort(i == 0 ? keyboard : keyboardPort2, nullptr);

        const int packed = countUpgradeAndTargetPorts(135, 16);
        EXPECT_EQ(packed, c.expected) << c.upgradePorts << " " << c.keyboardPorts;
        EXPECT_EQ(packed / 16, c.upgradePorts);
    }
}

TEST_F(PortNameRulesTest, UnitsCountFirstPortsOfTheProductOnly)
{
    struct Case
    {
        juce::StringArray outputs;
        int units;
    };
    // Only first ports count as units. A further port alone gives 0, and an exact duplicate adds
    // nothing. A "2- " name counts as another unit. A lower-case midiout2 prefix is not taken as a
    // further port, so it counts too. Other products and system-prefixed names never count.
    const std::vector<Case> cases = {
        {{}, 0},
        {names({"Tessark 5S (Ambrel III)", "MIDIOUT2 (Tessark 5S (Ambrel III))"}), 1},
        {names({"MIDIOUT2 (Tessark 5S (Ambrel III))"}), 0},
        {names({"Tessark 5S (Ambrel III)", "Tessark 5S (Ambrel III)"}), 1},
        {names({"Tessark 5S (Ambrel III)", "2- Tessark 5S (Ambrel III)",
                "MIDIOUT2 (Tessark 5S (Ambrel III))", "MIDIOUT3 (2- Tessark 5S (Ambrel III))"}),
         2},
        {names({"Tessark 5S (Ambrel III)", "midiout2 (Tessark 5S (Ambrel III))"}), 2},
        {names({"Tessark 5S (Ambrel III)", "Tessark 8S (Ambrel III)",
                "Microsoft Tessark 5S (Ambrel III)"}),
         1},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend ports;
        nerrow::ScopedMidiPortBackend use(ports);
        for (const auto& name : c.outputs)
            ports.addOutputPort(name, nullptr);
        EXPECT_EQ(countUnitsWithProductId(135), c.units) << c.outputs.joinIntoString(", ");
    }
}

// Leaving upgrade mode waits for every upgrade-mode output to go, further ports included, while
// the device choice refuses only several units.
TEST_F(PortNameRulesTest, UpgradeModeOutputsAndUnitsDifferOnFurtherPorts)
{
    struct Case
    {
        juce::StringArray outputs;
        int outputCount;
        int unitCount;
    };
    // Outputs count every upgrade-mode port, in any case and further ports included. Units skip an
    // uppercase MIDIOUT2 (...) port but count lower-case or two-digit prefixes as separate units.
    // The manager name counts once in both.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {names({"Tessark 5S (Ambrel III)", "Microsoft GS Wavetable Synth"}), 0, 0},
        {names({"Quorvale firmware upgrade", "MIDIOUT2 (Quorvale firmware upgrade)"}), 2, 1},
        {names({"Quorvale firmware upgrade", "Quorvale firmware upgrade"}), 2, 2},
        {names({"2- QUORVALE FIRMWARE UPGRADE", "quorvale firmware upgrade"}), 2, 2},
        {names({"midiout2 (Quorvale firmware upgrade)", "MIDIOUT12 (Quorvale firmware upgrade)"}),
         2, 2},
        {names({"Quorvale firmware upgrade manager"}), 1, 1},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend ports;
        nerrow::ScopedMidiPortBackend use(ports);
        for (const auto& name : c.outputs)
            ports.addOutputPort(name, nullptr);
        EXPECT_EQ(countUpgradeModeOutputs(), c.outputCount) << c.outputs.joinIntoString(", ");
        EXPECT_EQ(countUpgradeModeUnits(), c.unitCount) << c.outputs.joinIntoString(", ");
        // The upper part of the packed count agrees with countUpgradeModeOutputs, not with the
        // unit count.
        EXPECT_EQ(countUpgradeAndTargetPorts(135, 16) / 16, c.outputCount);
    }
}

TEST(PortNameRulesChooseDeviceName, HighestPortOfTheProductOrTheMakersPort)
{
    struct Case
    {
        juce::StringArray names;
        bool allowFallback;
        const char* chosen;
    };
    // The product's port with the highest MIDIOUT digit wins, and the plain name ranks below
    // MIDIOUT2. On a tie the first in the list wins. A maker port is used only with fallback
    // allowed and no product port present, and in any letter case. MIDIOUTA does not count as a
    // product port.
    const std::vector<Case> cases = {
        {names({"Tessark 5S (Ambrel III)", "MIDIOUT2 (Tessark 5S (Ambrel III))",
                "MIDIOUT3 (Tessark 5S (Ambrel III))"}),
         false, "MIDIOUT3 (Tessark 5S (Ambrel III))"},
        {names({"MIDIOUT2 (Tessark 5S (Ambrel III))", "MIDIOUT2 (Tessark 5S VST)"}), false,
         "MIDIOUT2 (Tessark 5S (Ambrel III))"},
        {names({"MIDIOUT2 (Tessark 5S (Ambrel III))", "Tessark 5S (Ambrel III)"}), false,
         "MIDIOUT2 (Tessark 5S (Ambrel III))"},
        {names({"Quorvale Midi 1", "Castrel X", "QUORVALE MIDI 2"}), true, "QUORVALE MIDI 2"},
        {names({"Quorvale Midi 1", "Castrel X", "QUORVALE MIDI 2"}), false, ""},
        {names({"Quorvale Midi 1", "Tessark 5S (Ambrel III)", "Quorvale Midi 2"}), true,
         "Tessark 5S (Ambrel III)"},
        {names({"MIDIOUTA (Tessark 5S (Ambrel III))"}), false, ""},
        {names({"MIDIOUTA (Tessark 5S (Ambrel III))", "Quorvale Midi"}), true, "Quorvale Midi"},
        {{}, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDeviceName(c.names, 135, c.allowFallback), c.chosen)
            << c.names.joinIntoString(", ");
}

TEST(PortNameRulesPortNumber, DigitAfterMidiOut)
{
    struct Case
    {
        const char* name;
        int number;
    };
    // A digit after an uppercase MIDIOUT gives that digit, while a non-digit or nothing after it
    // gives -1. A name without the uppercase prefix, lower case and empty included, gives 0.
    for (const Case c : {Case{"MIDIOUT2 (X)", 2}, Case{"MIDIOUT9 (X)", 9}, Case{"MIDIOUTA (X)", -1},
                         Case{"midiout2 (X)", 0}, Case{"X", 0}, Case{"MIDIOUT", -1}, Case{"", 0}})
        EXPECT_EQ(portNumberOfName(c.name), c.number) << c.name;
}

TEST(PortNameRulesPortNumber, DigitBeforeTheFirstDot)
{
    struct Case
    {
        const char* text;
        int digit;
    };
    // The single character just before the first dot counts only when it is a digit. So "V2.34"
    // gives 2, while a letter there, no dot, or a leading dot gives 0.
    for (const Case c : {Case{"V2.34", 2}, Case{"x.1.5", 0}, Case{"12", 0}, Case{".5", 0},
                         Case{"", 0}, Case{"Quorvale firmware upgrade 1.0", 1}, Case{"a9..b", 9}})
        EXPECT_EQ(digitBeforeFirstDot(c.text), c.digit) << c.text;
}

} // namespace
