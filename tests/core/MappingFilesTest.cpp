/*
 * Drives the loading and saving of mapping files through the service fixture, and checks both the
 * XML written and the device tables a load rewrites. writeMappingFile builds a file from a copy of
 * one mode's stored map, optionally edited, and Snapshot captures the stored modes XML, the
 * current mode, the pid and the key bed, pedal and user defined tables, so a refused load can be
 * shown to change nothing. A successful load switches to the file's mode. A user defined file
 * rewrites the user defined rows as well as the key bed and pedals, while other modes leave those
 * rows alone. SetUp loads the settings before each test, and the tests seed and read pianoRecord,
 * pedalTable and userDefinedTable directly.
 */
#include "core/PresetTables.h"
#include "platform/OutsideXml.h"
#include "tests/core/ServiceSettingsFixture.h"
#include "tests/support/HostileXml.h"

using nerrow::test::hostileVariantsOf;

namespace
{

// The single message every refused load must give, whatever the cause.
const char* const couldNotLoad = "Could not load mapping data";

// A mapping file of the mode, as the program writes it, after an edit of a copy of the stored
// map (a new Mapping would restore the device tables).
juce::File writeMappingFile(const juce::File& file, int mode,
                            const std::function<void(Mapping&)>& edit = {})
{
    // Starts from the stored modes tree, the parent of the current mapping, so the file takes the
    // requested mode's stored map even when another mode is current.
    const auto modes = QuenPlus::getInstance()->getCurrentMapping().getTree().getParent();
    // createCopy makes a deep copy, so the edits below cannot reach the stored tree.
    Mapping map(
        modes.getChildWithProperty(MappingKeys::mode, DawMode(mode).toString()).createCopy());
    if (edit)
        edit(map);
    juce::XmlElement::TextFormat format;
    // The short wrap length makes the writer break attributes across lines, so loads are exercised
    // on wrapped XML rather than on one long line.
    format.lineWrapLength = 60;
    map.createXml()->writeTo(file, format);
    return file;
}

// Goes through getControlWithId, so edits address a control by its id and not by its child
// position.
void setControl(Mapping& map, int id, const juce::Identifier& key, const juce::var& value)
{
    map.getControlWithId(id).setProperty(key, value, nullptr);
}

// Everything a load may change, compared as a whole so that a failed load can be shown to have
// left all of it alone; the arrays hold 4 pedal rows and 27 user defined rows.
struct Snapshot
{
    juce::String modes;
    int mode;
    int pid;
    KeyBedRecord keyBed;
    std::array<ControlRecord, 4> pedals;
    std::array<ControlRecord, 27> userDefined;

    bool operator==(const Snapshot& other) const
    {
        return modes == other.modes && mode == other.mode && pid == other.pid &&
               keyBed == other.keyBed && pedals == other.pedals && userDefined == other.userDefined;
    }
};

} // namespace

class MappingFilesTest : public ServiceSettingsFixture
{
protected:
    void SetUp() override
    {
        // Loading the settings first gives every test the same stored maps and tables to start
        // from.
        service().loadSettings();
        // Something in the image that a load must keep.
        userDefinedTable[21][2] = 0x55;
    }

    juce::String modesXml()
    {
        return QuenPlus::getInstance()->getCurrentMapping().getTree().getParent().toXmlString();
    }

    // Fills the fields in Snapshot's order; the two table arrays are held by value, so later
    // writes to the tables don't alter a snapshot already taken.
    Snapshot snapshot()
    {
        return {modesXml(),         service().getCurrentMode().getValue(),
                service().getPid(), pianoRecord,
                pedalTable,         userDefinedTable};
    }

    juce::File file(const char* name) const { return temp.getChildFile(name); }
};

// Control 31 is saved with curve 3 and the mode is switched away. The load must bring back mode 1,
// the same XML, the map's place as child 1 of the modes tree, and curve 3 in pianoRecord[3]. The
// header checks pin the UTF-8 declaration and the absence of a DOCTYPE in what is written.
TEST_F(MappingFilesTest, ARoundTripKeepsTheXmlAndThePlace)
{
    service().getCurrentMapping().getControlWithId(31).setProperty(MappingKeys::curve, 3, nullptr);
    const auto saved = file("cubase.wrem");
    ASSERT_TRUE(service().saveMapping(saved).wasOk());

    const auto text = saved.loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(text.contains("DOCTYPE"));

    service().setCurrentMode(DawMode::reason);
    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    EXPECT_EQ(service().getCurrentMode().getValue(), 1);
    const auto loaded = service().getCurrentMapping();
    EXPECT_TRUE(loaded.createXml()->isEquivalentTo(juce::parseXML(saved).get(), false));
    EXPECT_EQ(loaded.getTree().getParent().indexOf(loaded.getTree()), 1);
    EXPECT_EQ(pianoRecord[3], 3);
}

// What the program writes, mapping files of every mode and the stored modes, reads as JUCE's
// own reader reads it.
TEST_F(MappingFilesTest, TheProgramsOwnFilesReadAsJuceReadsThem)
{
    // Each of the dawModeCount modes is saved and read back with parseOutsideXmlFile, which must
    // give XML equivalent to JUCE's parser; the stored modes tree is then checked the same way as
    // a single line without a header.
    for (int mode = 0; mode < dawModeCount; ++mode)
    {
        SCOPED_TRACE(mode);
        service().setCurrentMode(mode);
        const auto saved = temp.getChildFile("mode" + juce::String(mode) + ".wrem");
        ASSERT_TRUE(service().saveMapping(saved).wasOk());
        const auto read = nerrow::parseOutsideXmlFile(saved);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isEquivalentTo(juce::parseXML(saved).get(), false));
    }

    const auto stored = service().getCurrentMapping().getTree().getParent().createXml()->toString(
        juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto read = nerrow::parseOutsideXml(stored);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEquivalentTo(juce::parseXML(stored).get(), false));
}

TEST_F(MappingFilesTest, AUserDefinedFileRewritesTheWholeImage)
{
    // The edits give control 1 cc on channel 2 with number 12 and control 23 pitch on channel 16,
    // and they set options on controls 18, 21, 32 and 34 and the channel of control 31.
    const auto saved = writeMappingFile(file("user.wrem"), DawMode::userDefined,
                                        [](Mapping& map)
                                        {
                                            setControl(map, 1, MappingKeys::type, "cc");
                                            setControl(map, 1, MappingKeys::chan, 2);
                                            setControl(map, 1, MappingKeys::value, 12);
                                            setControl(map, 22, MappingKeys::value, 99);
                                            setControl(map, 23, MappingKeys::type, "pitch");
                                            setControl(map, 23, MappingKeys::chan, 16);
                                            setControl(map, 21, MappingKeys::value, 127);
                                            setControl(map, 18, MappingKeys::clockwise, 1);
                                            setControl(map, 32, MappingKeys::sustain, 1);
                                            setControl(map, 32, MappingKeys::type, "cc");
                                            setControl(map, 32, MappingKeys::chan, 2);
                                            setControl(map, 34, MappingKeys::type, "pitch");
                                            setControl(map, 34, MappingKeys::chan, 16);
                                            setControl(map, 31, MappingKeys::chan, 3);
                                        });
    pedalTable[0][0] = 0x1B; // the flag half of byte 0 stays

    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    EXPECT_EQ(service().getCurrentMode().getValue(), 6);
    // Control 1 lands in row 0. 0xB1 puts cc's code 11 in the high nibble and channel 2, stored as
    // 1, in the low one; number 12 follows.
    const ControlRecord first = {0x1B, 0xB1, 12, 0x7F, 0x00, 0x00};
    EXPECT_EQ(userDefinedTable[0], first); // control 22 writes nowhere
    // Control 23 lands in row 22, its id minus one: pitch's code 14 with channel 16 stored as 15
    // gives 0xEF.
    const ControlRecord row22 = {0x0E, 0xEF, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(userDefinedTable[22], row22);
    // Control 21's value 127 goes to byte 2 of row 20, and the clockwise option of control 18 sets
    // bytes 3 and 4 of row 17.
    EXPECT_EQ(userDefinedTable[20][2], 127);
    EXPECT_EQ(userDefinedTable[17][3], 64);
    EXPECT_EQ(userDefinedTable[17][4], 0);
    EXPECT_EQ(userDefinedTable[21][2], 0x55);

    // Control 32 fills pedal row 0 with cc on channel 2 and its sustain setting, and control 34 in
    // pedal row 2 takes pitch on channel 16, again 0xEF.
    const ControlRecord sustain = {0x1B, 0xB1, 0x40, 127, 0, 0xF0};
    EXPECT_EQ(pedalTable[0], sustain);
    EXPECT_EQ(pedalTable[2][0], 0x0E);
    EXPECT_EQ(pedalTable[2][1], 0xEF);
    // Control 31 on channel 3 gives the key bed's first byte 0x92: note's code 9 with channel 3
    // stored as 2.
    EXPECT_EQ(pianoRecord[0], 0x92);
}

// Even though controls 1 and 18 are edited, a file of another mode must leave the user defined
// rows byte for byte. Control 35's value 7 goes to byte 2 of pedal row 3, and the key bed takes
// octave 16, transposition 4 and curve 6 from control 31.
TEST_F(MappingFilesTest, OtherModesRewriteOnlyTheKeyBedAndThePedals)
{
    const auto saved = writeMappingFile(file("logic.wrem"), DawMode::logic,
                                        [](Mapping& map)
                                        {
                                            setControl(map, 1, MappingKeys::value, 1);
                                            setControl(map, 18, MappingKeys::clockwise, 1);
                                            setControl(map, 35, MappingKeys::value, 7);
                                            setControl(map, 31, MappingKeys::curve, 6);
                                            setControl(map, 31, MappingKeys::octave, 16);
                                            setControl(map, 31, MappingKeys::transposition, 4);
                                        });
    const auto userDefinedBefore = userDefinedTable;

    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    EXPECT_EQ(service().getCurrentMode().getValue(), 2);
    EXPECT_EQ(userDefinedTable, userDefinedBefore);
    EXPECT_EQ(pedalTable[3][2], 7);
    const KeyBedRecord keyBed = {0x90, 16, 4, 6, 0xF0};
    EXPECT_EQ(pianoRecord, keyBed);
}

// Control 32 loses its sustain setting and control 20 its clockwise setting, so the loader must
// keep bytes 3 and 4 of pedal row 0 and of user defined row 19. These bytes are seeded before the
// load so any rewrite would show.
TEST_F(MappingFilesTest, AbsentKeyBedCodesAndPairsKeepTheirBytes)
{
    // A file saved before the key bed or the pedals were edited.
    pianoRecord = {0x90, 10, 6, 2, 0xF0};
    pedalTable[0][3] = 127;
    pedalTable[0][4] = 0;
    const auto saved = writeMappingFile(
        file("old.wrem"), DawMode::userDefined,
        [](Mapping& map)
        {
            map.getControlWithId(32).removeProperty(MappingKeys::sustain, nullptr);
            map.getControlWithId(20).removeProperty(MappingKeys::clockwise, nullptr);
        });
    userDefinedTable[19][3] = 64;
    userDefinedTable[19][4] = 0;

    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    const KeyBedRecord keyBed = {0x90, 10, 6, 0, 0xF0}; // an absent curve reads as 0
    EXPECT_EQ(pianoRecord, keyBed);
    EXPECT_EQ(pedalTable[0][3], 127);
    EXPECT_EQ(pedalTable[0][4], 0);
    EXPECT_EQ(userDefinedTable[19][3], 64);
    EXPECT_EQ(userDefinedTable[19][4], 0);
}

// The mode name is trimmed on load, so the stored map takes the trimmed short name, stays valid
// and can be saved again.
TEST_F(MappingFilesTest, ModeNamesWithBlanksLoadAsTheirMode)
{
    const auto saved = writeMappingFile(
        file("blanks.wrem"), DawMode::cubase,
        [](Mapping& map) { map.setProperty(MappingKeys::mode, " Cubase ", nullptr); });

    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    EXPECT_EQ(service().getCurrentMapping()[MappingKeys::mode].toString(), "Cubase");
    EXPECT_TRUE(service().getCurrentMapping().isValid());
    EXPECT_TRUE(service().saveMapping(file("again.wrem")).wasOk());
}

// Removing children 34, 30 and 1 drops controls 35, 31 and 2; going from the highest index down
// keeps each earlier removal from shifting the later positions. The load must restore all 35
// controls in id order, each missing one taken from the mode's factory map, while control 3 keeps
// its edited 77. Once control 3 is set back, the whole map must equal the untouched file.
TEST_F(MappingFilesTest, MissingControlsGetTheModesFactoryControlsAndAMissingPidBecomesZero)
{
    const auto whole = writeMappingFile(file("whole.wrem"), DawMode::userDefined);
    const auto few = writeMappingFile(file("few.wrem"), DawMode::userDefined,
                                      [](Mapping& map)
                                      {
                                          auto controls =
                                              map.getChildWithName(MappingKeys::controls);
                                          controls.removeChild(34, nullptr); // control 35
                                          controls.removeChild(30, nullptr); // control 31
                                          controls.removeChild(1, nullptr);  // control 2
                                          setControl(map, 3, MappingKeys::value, 77);
                                      });
    ASSERT_TRUE(service().loadMapping(whole).wasOk());
    const auto factoryTables = snapshot();
    const auto factoryXml = juce::parseXML(whole);

    pianoRecord = {0x93, 10, 6, 2, 0xF0};
    ASSERT_TRUE(service().loadMapping(few).wasOk());

    auto loaded = service().getCurrentMapping();
    ASSERT_EQ(loaded.getChildWithName(MappingKeys::controls).getNumChildren(), 35);
    for (int id = 1; id <= 35; ++id)
        EXPECT_EQ(loaded.getChildWithName(MappingKeys::controls).getChild(id - 1)[MappingKeys::id],
                  juce::var(id));
    EXPECT_EQ((int) loaded.getControlWithId(3)[MappingKeys::value], 77);
    setControl(
        loaded, 3, MappingKeys::value,
        factoryXml->getChildByName("controls")->getChildElement(2)->getIntAttribute("value"));
    EXPECT_EQ(loaded.createXml()->toString(), factoryXml->toString());
    // Row 1 belongs to the missing control 2, so it must come back as the factory row captured
    // after the first load.
    EXPECT_EQ(userDefinedTable[1], factoryTables.userDefined[1]);
    EXPECT_EQ(service().getPid(), 0);

    // Every control is saved.
    const auto saved = file("saved.wrem");
    ASSERT_TRUE(service().saveMapping(saved).wasOk());
    EXPECT_EQ(juce::parseXML(saved)->getChildByName("controls")->getNumChildElements(), 35);
}

// Removing child 10 drops control 11, which the loader fills from the factory control; the file is
// not in the user defined mode, so the user defined rows must not change.
TEST_F(MappingFilesTest, RepairingAFileKeepsTheOtherModesTables)
{
    const auto saved = writeMappingFile(
        file("cubase.wrem"), DawMode::cubase,
        [](Mapping& map) { map.getChildWithName(MappingKeys::controls).removeChild(10, nullptr); });
    const auto factoryControl =
        service().getCurrentMapping().getControlWithId(11).createCopy(); // Cubase is unedited
    const auto userDefinedBefore = userDefinedTable;

    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    EXPECT_EQ(userDefinedTable, userDefinedBefore);
    EXPECT_TRUE(service().getCurrentMapping().getControlWithId(11).isEquivalentTo(factoryControl));
}

TEST_F(MappingFilesTest, AMappingTakenBeforeALoadStillHoldsTheReplacedTree)
{
    // Fetched before the load: afterwards it is detached from the modes tree yet still reads its
    // old value 11 for control 33, while the new current map reads 3.
    auto before = service().getCurrentMapping();
    const auto saved =
        writeMappingFile(file("cubase.wrem"), DawMode::cubase,
                         [](Mapping& map) { setControl(map, 33, MappingKeys::value, 3); });

    ASSERT_TRUE(service().loadMapping(saved).wasOk());

    EXPECT_FALSE(before.getTree().getParent().isValid());
    EXPECT_EQ((int) service().getCurrentMapping().getControlWithId(33)[MappingKeys::value], 3);
    EXPECT_EQ((int) before.getControlWithId(33)[MappingKeys::value], 11);
}

// One way of spoiling a file: a label that becomes the test name, and an edit applied to the map
// before it is written.
struct BadFile
{
    const char* what;
    std::function<void(Mapping&)> edit;
};

class MappingFilesBadFiles : public MappingFilesTest, public testing::WithParamInterface<BadFile>
{
};

// Switching to a different mode before the load makes any wrong mode switch show in the snapshot;
// the load must fail with the common message and leave the snapshot unchanged.
TEST_P(MappingFilesBadFiles, AreRejectedAndChangeNothing)
{
    const auto saved = writeMappingFile(file("bad.wrem"), DawMode::userDefined, GetParam().edit);
    service().setCurrentMode(DawMode::reason);
    const auto before = snapshot();

    const auto result = service().loadMapping(saved);

    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.getErrorMessage(), couldNotLoad);
    EXPECT_TRUE(snapshot() == before);
}

// The cases cover a wrong root name, a missing mode or a mode given as its display name, a missing
// controls child, and setting values the loader refuses: channels 0 and 17, numbers 128 and -1,
// text where a channel belongs, and out-of-range curve, octave, transposition, sustain and
// clockwise values.
INSTANTIATE_TEST_SUITE_P(
    Files, MappingFilesBadFiles,
    testing::Values(
        BadFile{"root",
                [](Mapping& map)
                {
                    // Copies everything into a tree named "mapping", so only the root name differs
                    // from a valid file.
                    juce::ValueTree other("mapping");
                    other.copyPropertiesAndChildrenFrom(map.getTree(), nullptr);
                    map.getTree() = other;
                }},
        BadFile{"no mode",
                [](Mapping& map) { map.getTree().removeProperty(MappingKeys::mode, nullptr); }},
        BadFile{"display name", [](Mapping& map)
                { map.setProperty(MappingKeys::mode, "User Defined (MCP)", nullptr); }},
        BadFile{"no controls",
                [](Mapping& map) {
                    map.getTree().removeChild(map.getChildWithName(MappingKeys::controls), nullptr);
                }},
        BadFile{"channel 0", [](Mapping& map) { setControl(map, 5, MappingKeys::chan, 0); }},
        BadFile{"channel 17", [](Mapping& map) { setControl(map, 32, MappingKeys::chan, 17); }},
        BadFile{"channel text",
                [](Mapping& map) { setControl(map, 32, MappingKeys::chan, "one"); }},
        BadFile{"number 128", [](Mapping& map) { setControl(map, 3, MappingKeys::value, 128); }},
        BadFile{"number -1", [](Mapping& map) { setControl(map, 33, MappingKeys::value, -1); }},
        BadFile{"curve 7", [](Mapping& map) { setControl(map, 31, MappingKeys::curve, 7); }},
        BadFile{"octave 3", [](Mapping& map) { setControl(map, 31, MappingKeys::octave, 3); }},
        BadFile{"transposition 17",
                [](Mapping& map) { setControl(map, 31, MappingKeys::transposition, 17); }},
        BadFile{"sustain 2", [](Mapping& map) { setControl(map, 32, MappingKeys::sustain, 2); }},
        BadFile{"clockwise -1",
                [](Mapping& map) { setControl(map, 18, MappingKeys::clockwise, -1); }}),
    [](const testing::TestParamInfo<BadFile>& info)
    { return juce::String(info.param.what).replaceCharacters(" -", "__").toStdString(); });

// Covers a missing file, text that is not XML, an empty file, a file whose root is a modes element
// rather than a single map, and unclosed XML. All must give the same message, and the snapshot is
// compared once at the end.
TEST_F(MappingFilesTest, FilesThatAreNoMappingAreRejected)
{
    const auto before = snapshot();
    const std::pair<const char*, const char*> files[] = {
        {"missing.wrem", nullptr},
        {"text.wrem", "not xml"},
        {"empty.wrem", ""},
        {"other.wrem", "<?xml version=\"1.0\"?><modes current=\"Cubase\"><controls/></modes>"},
        {"unclosed.wrem", "<map mode=\"Cubase\"><controls></map>"}};

    for (const auto& [name, text] : files)
    {
        if (text != nullptr)
            file(name).replaceWithText(text);
        const auto result = service().loadMapping(file(name));
        EXPECT_EQ(result.getErrorMessage(), couldNotLoad) << name;
    }
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(MappingFilesTest, HostileFilesAreRefusedAndChangeNothing)
{
    const auto valid = writeMappingFile(file("valid.wrem"), DawMode::userDefined);
    service().setCurrentMode(DawMode::reason);
    const auto before = snapshot();

    // Each variant from hostileVariantsOf is built from the valid file's text, and each must be
    // refused with nothing changed; the final valid load shows that the refusals left the loader
    // usable.
    for (const auto& hostile : hostileVariantsOf(valid.loadFileAsString().toStdString()))
    {
        const auto attack = file("hostile.wrem");
        ASSERT_TRUE(attack.replaceWithData(hostile.text.data(), hostile.text.size()));
        EXPECT_EQ(service().loadMapping(attack).getErrorMessage(), couldNotLoad) << hostile.name;
        EXPECT_TRUE(snapshot() == before) << hostile.name;
    }

    // Neither a device nor a pipe is read.
    EXPECT_EQ(service().loadMapping(juce::File("/dev/zero")).getErrorMessage(), couldNotLoad);
    EXPECT_TRUE(snapshot() == before);
    ASSERT_TRUE(service().loadMapping(valid).wasOk());
}

// The range checks read the first value and JUCE's writer keeps the last, so the settings saved
// at exit would hold 200.
TEST_F(MappingFilesTest, AControlWithAnAttributeTwiceIsRefused)
{
    const auto valid = writeMappingFile(file("valid.wrem"), DawMode::userDefined);
    const auto text = valid.loadFileAsString();
    const auto control = text.indexOf("<control ");
    ASSERT_GE(control, 0);
    const auto twice = file("twice.wrem");
    // Splices a second chan attribute into the first control: chan="1" goes right after the tag
    // name, and in the remaining text the first chan attribute becomes chan="200" followed by x
    // holding the old value, so chan appears twice, with 1 first.
    twice.replaceWithText(
        text.substring(0, control) + "<control chan=\"1\"" +
        text.substring(control + 8).replaceFirstOccurrenceOf(" chan=\"", " chan=\"200\" x=\""));
    const auto before = snapshot();

    EXPECT_EQ(service().loadMapping(twice).getErrorMessage(), couldNotLoad);
    EXPECT_TRUE(snapshot() == before);
}

// A file where a folder should be makes the write fail with its own message; a mode without a
// stored map gives a different message and creates no file.
TEST_F(MappingFilesTest, SavingFailures)
{
    const auto blocker = file("blocker");
    blocker.replaceWithText("a file where a folder should be");
    const auto result = service().saveMapping(blocker.getChildFile("map.wrem"));
    EXPECT_EQ(result.getErrorMessage(), "Failed to write mapping file");

    service().setCurrentMode(DawMode(11)); // a mode without a map
    const auto target = file("none.wrem");
    EXPECT_EQ(service().saveMapping(target).getErrorMessage(),
              "Could not save current mapping to disk");
    EXPECT_FALSE(target.exists());
}
