/*
 * Tests how the QuenPlus service loads, stores and sets aside its settings file, using
 * ServiceSettingsFixture's settingsFile, keptFile, storeSettings, storedModes and
 * expectDefaultsAndTheFileKept. Most tests store a file, call service().loadSettings(), inspect
 * the service or the global device tables, then call QuenPlus::deleteInstance(), after which the
 * file written at exit is read back. A file that is damaged, hostile, a pipe or owned by another
 * user must leave the defaults: Cubase mode, pid 133 and eleven maps. Where the program can, that
 * file is kept beside the new one. Local helpers write JUCE's compressed binary form by hand and
 * find maps and controls by mode.
 */
#include "core/PresetTables.h"
#include "tests/core/ServiceSettingsFixture.h"
#include "tests/support/HostileXml.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A settings file in JUCE's compressed binary form with one value, written byte for byte, so that
// it can hold what JUCE's own writer never would.
void writeCompressedSettings(const juce::File& file, const std::string& key,
                             const std::string& value, size_t padding = 0)
{
    // Creates the folder first so that the stream has somewhere to open the file.
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out(file);
    // JUCE's FileOutputStream writes at the end of an existing file, so older, longer content is
    // dropped first.
    out.truncate();
    // The four-byte marker goes out uncompressed; everything after it passes through the
    // compressed stream.
    out.writeInt((int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
    // Declared after out, so it is destroyed first and flushes its compressed bytes into the file
    // before the file is closed.
    juce::GZIPCompressorOutputStream gzip(out);
    // A count of one value, then the key with its terminating zero: size() + 1 includes the null
    // that std::string keeps after its data.
    gzip.writeInt(1);
    gzip.write(key.data(), key.size() + 1);
    // The value is written without its terminator, so any padding spaces run on inside the same
    // string until the final zero byte ends it.
    gzip.write(value.data(), value.size());
    const std::string spaces(1 << 20, ' ');
    // Padding goes in 1 MiB blocks, rounded up: 17 << 20 writes 17 blocks, and any nonzero padding
    // writes at least one.
    for (size_t written = 0; written < padding; written += spaces.size())
        gzip.write(spaces.data(), spaces.size());
    gzip.writeByte(0);
}

// The attacks on the stored "modes" value, counted on a stand-in: each test process runs one.
const auto hostileSettingsCount = (int) nerrow::test::hostileVariantsOf("<a>b</a>").size();

// Mode names of the stored maps in their stored order; comparing them with dawModeNames() checks
// both that every mode has a map and the order of the maps.
juce::StringArray modeNamesOf(const juce::ValueTree& modes)
{
    juce::StringArray names;
    for (const auto& map : modes)
        names.add(map[MappingKeys::mode].toString());
    return names;
}

// Finds the map whose mode property is the name of DawMode(mode), then the control with the given
// id in it. The tests rely on edits made through the returned control reaching modes itself.
juce::ValueTree controlOf(juce::ValueTree& modes, int mode, int id)
{
    return Mapping(modes.getChildWithProperty(MappingKeys::mode, DawMode(mode).toString()))
        .getControlWithId(id);
}

} // namespace

using QuenPlusTest = ServiceSettingsFixture;

TEST_F(QuenPlusTest, FirstRunHasElevenDefaultMapsAndStoresThemAtExit)
{
    // With no file stored, the load falls back to the defaults.
    service().loadSettings();

    EXPECT_EQ(service().getPid(), 133);
    EXPECT_EQ(service().getCurrentMode().getValue(), 1);
    EXPECT_EQ(service().getCurrentMapping()[MappingKeys::name].toString(), "Cubase (MCP)");

    // Deleting the instance is what writes the settings file read below.
    QuenPlus::deleteInstance();

    // A compressed properties file holding the one key.
    juce::FileInputStream in(settingsFile());
    ASSERT_TRUE(in.openedOk());
    EXPECT_EQ(in.readInt(), (int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
    juce::PropertiesFile file(settingsFile(), settingsOptions());
    // Only "modes" is stored; the product id is a property of that tree, absent here because none
    // was set.
    EXPECT_EQ(file.getAllProperties().getAllKeys(), juce::StringArray("modes"));

    // A good first run sets nothing aside.
    EXPECT_FALSE(keptFile().exists());
    const auto modes = storedModes();
    EXPECT_TRUE(modes.hasType(MappingKeys::modes));
    EXPECT_EQ(modeNamesOf(modes), dawModeNames());
    EXPECT_EQ(modes["current"].toString(), "Cubase");
    EXPECT_FALSE(modes.hasProperty("pid"));
    for (const auto& map : modes)
        EXPECT_EQ(map.getChildWithName(MappingKeys::controls).getNumChildren(), 35);
}

TEST_F(QuenPlusTest, TheSettingsObjectUsesTheAgreedOptions)
{
    // Clearing the override makes getDefaultFile report the program's real location instead of a
    // test folder.
    nerrow::setSettingsFolderOverride({});
    AppSettings settings;
    const auto options = settings.getStorageParameters();

    EXPECT_EQ(options.applicationName, "Nerrow");
    EXPECT_EQ(options.filenameSuffix, ".conf");
    EXPECT_EQ(options.folderName, "Quorvale/Nerrow");
    EXPECT_TRUE(options.commonToAllUsers);
    EXPECT_EQ(options.storageFormat, juce::PropertiesFile::storeAsCompressedBinary);
    EXPECT_EQ(options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE(options.ignoreCaseOfKeyNames);
    EXPECT_FALSE(options.doNotSave);
    EXPECT_EQ(options.processLock, nullptr);
    EXPECT_EQ(options.getDefaultFile().getFullPathName(), "/var/Quorvale/Nerrow/Nerrow.conf");
}

TEST_F(QuenPlusTest, AnEditThroughTheCurrentMappingIsInTheNextRunsFile)
{
    service().loadSettings();
    // The control taken from getCurrentMapping edits the tree that is stored at exit: its edit
    // turns up as control 5 of mode 6, the map of "User Defined".
    service().setCurrentMode(DawMode::userDefined);
    auto control = service().getCurrentMapping().getControlWithId(5);
    control.setProperty(MappingKeys::value, 99, nullptr);
    service().setPid(137);

    QuenPlus::deleteInstance();

    auto modes = storedModes();
    EXPECT_EQ(modes["current"].toString(), "User Defined");
    EXPECT_EQ((int) modes["pid"], 137);
    EXPECT_EQ((int) controlOf(modes, 6, 5)[MappingKeys::value], 99);
}

TEST_F(QuenPlusTest, StoredMapsModeAndProductIdComeBack)
{
    storeSettings(defaultModesText(
        [](juce::ValueTree& modes)
        {
            modes.setProperty("current", "Pro Tools", nullptr);
            modes.setProperty("pid", 135, nullptr);
            controlOf(modes, 5, 3).setProperty(MappingKeys::value, 42, nullptr);
        }));

    service().loadSettings();

    EXPECT_EQ(service().getCurrentMode().getValue(), 5);
    EXPECT_EQ(service().getPid(), 135);
    EXPECT_EQ((int) service().getCurrentMapping().getControlWithId(3)[MappingKeys::value], 42);
}

class QuenPlusStoredCurrentMode : public ServiceSettingsFixture,
                                  public testing::WithParamInterface<const char*>
{
};

TEST_P(QuenPlusStoredCurrentMode, UnknownOrMissingIsCubaseAndAMissingPidIsZero)
{
    // Each name here gives mode 1: an unknown name, a missing property, or a known name in the
    // wrong case. The stored tree has no pid, so getPid gives 0, not the 133 a run without any
    // file gets.
    const juce::String current = GetParam();
    storeSettings(defaultModesText(
        [current](juce::ValueTree& modes)
        {
            if (current.isEmpty())
                modes.removeProperty("current", nullptr);
            else
                modes.setProperty("current", current, nullptr);
        }));

    service().loadSettings();
    EXPECT_EQ(service().getCurrentMode().getValue(), 1);
    EXPECT_EQ(service().getPid(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, QuenPlusStoredCurrentMode,
                         testing::Values("Logic Pro (MCP)", "", "pro tools"));

TEST_F(QuenPlusTest, OfTwoMapsOfOneModeTheFirstIsUsed)
{
    storeSettings(defaultModesText(
        [](juce::ValueTree& modes)
        {
            // A renamed copy of the second map goes in right after it, so one mode has two maps
            // and the load must take the earlier one.
            auto second = modes.getChild(1).createCopy();
            second.setProperty(MappingKeys::name, "second", nullptr);
            modes.addChild(second, 2, nullptr);
        }));

    service().loadSettings();

    EXPECT_EQ(service().getCurrentMapping()[MappingKeys::name].toString(), "Cubase (MCP)");
}

class QuenPlusUnreadableSettings : public ServiceSettingsFixture,
                                   public testing::WithParamInterface<const char*>
{
};

TEST_P(QuenPlusUnreadableSettings, LeaveTheDefaultsAndAreKeptBesideTheNewFile)
{
    // The stored texts are broken XML, no XML, an empty value, and a lone map instead of a modes
    // tree; each still leaves a valid current mapping.
    storeSettings(GetParam());
    expectDefaultsAndTheFileKept([] { EXPECT_TRUE(service().getCurrentMapping().isValid()); });
}

INSTANTIATE_TEST_SUITE_P(Texts, QuenPlusUnreadableSettings,
                         testing::Values("<modes><map></modes>", "not xml at all", "",
                                         "<map mode=\"Reason\"><controls/></map>"));

// Stored values that would make JUCE's readers hang, crash, read out of bounds or take the
// memory: each leaves the defaults, and the file is kept beside as it was.
class QuenPlusHostileSettings : public ServiceSettingsFixture,
                                public testing::WithParamInterface<int>
{
};

TEST_P(QuenPlusHostileSettings, StoredModesLeaveTheDefaults)
{
    // Each instance takes one variant of the default modes text, written raw so JUCE's writer
    // cannot change it.
    const auto hostile =
        nerrow::test::hostileVariantsOf(defaultModesText().toStdString())[(size_t) GetParam()];
    SCOPED_TRACE(hostile.name);
    writeCompressedSettings(settingsFile(), "modes", hostile.text);
    expectDefaultsAndTheFileKept();
}

// One test per variant; the count is taken when the program starts, so Range knows the bound.
INSTANTIATE_TEST_SUITE_P(Attacks, QuenPlusHostileSettings, testing::Range(0, hostileSettingsCount));

// The same attacks on a settings file in JUCE's XML form.
class QuenPlusHostileXmlSettings : public ServiceSettingsFixture,
                                   public testing::WithParamInterface<int>
{
};

TEST_P(QuenPlusHostileXmlSettings, LeaveTheDefaults)
{
    storeSettings(
        defaultModesText([](juce::ValueTree& modes) { modes.setProperty("pid", 135, nullptr); }),
        juce::PropertiesFile::storeAsXML);
    // The well-formed XML-form file is written first, then its whole text is replaced by a variant
    // of itself.
    const auto hostile = nerrow::test::hostileVariantsOf(
        settingsFile().loadFileAsString().toStdString())[(size_t) GetParam()];
    SCOPED_TRACE(hostile.name);
    ASSERT_TRUE(settingsFile().replaceWithData(hostile.text.data(), hostile.text.size()));
    expectDefaultsAndTheFileKept();
}

INSTANTIATE_TEST_SUITE_P(Attacks, QuenPlusHostileXmlSettings,
                         testing::Range(0, hostileSettingsCount));

TEST_F(QuenPlusHostileSettings, AFileInflatingPast16MiBLeavesTheDefaults)
{
    // 17 MiB of spaces inflates the value past the 16 MiB named in the test.
    writeCompressedSettings(settingsFile(), "modes", defaultModesText().toStdString(), 17 << 20);
    expectDefaultsAndTheFileKept();
}

TEST_F(QuenPlusHostileSettings, AKeyThatIsNotUtf8LeavesTheDefaults)
{
    // 0xC0 never occurs in valid UTF-8. The literal is split because a hex escape would otherwise
    // take in the following "de" as more hex digits.
    writeCompressedSettings(settingsFile(),
                            "mo\xC0"
                            "des",
                            defaultModesText().toStdString());
    expectDefaultsAndTheFileKept();
}

TEST_F(QuenPlusHostileSettings, AnXmlSettingsFileWithADocumentTypeLeavesTheDefaults)
{
    settingsFile().getParentDirectory().createDirectory();
    // The document type names an external system file; the load must neither read it nor use the
    // file's values.
    settingsFile().replaceWithText("<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES SYSTEM "
                                   "\"/dev/zero\"><PROPERTIES/>");
    expectDefaultsAndTheFileKept();
}

// Opening a pipe for reading would wait for a writer for ever, at start-up.
TEST_F(QuenPlusTest, APipeAtTheSettingsNameIsSetAsideUnopened)
{
    settingsFile().getParentDirectory().createDirectory();
    // mkfifo puts a named pipe where the settings file should be.
    ASSERT_EQ(::mkfifo(settingsFile().getFullPathName().toRawUTF8(), 0600), 0);

    service().loadSettings();
    EXPECT_EQ(service().getPid(), 133);
    QuenPlus::deleteInstance();

    EXPECT_TRUE(keptFile().exists());
    // The pipe was moved aside, so exit could write a fresh file with all eleven maps.
    EXPECT_EQ(storedModes().getNumChildren(), 11);
}

// A file the program cannot use and cannot set aside, in a folder shared by all users where
// another user made it: its values are not used, nothing is written over it, and nothing is
// added beside it.
class QuenPlusSettingsLeftAlone : public ServiceSettingsFixture,
                                  public testing::WithParamInterface<const char*>
{
};

TEST_P(QuenPlusSettingsLeftAlone, LeaveTheDefaultsAndTheFileAsItIs)
{
    // Switching the effective user to another one and back needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user in a folder shared by all";

    const juce::String kind = GetParam();
    const auto stored =
        defaultModesText([](juce::ValueTree& modes) { modes.setProperty("pid", 135, nullptr); });
    settingsFile().getParentDirectory().createDirectory();
    if (kind == "pipe")
        ASSERT_EQ(::mkfifo(settingsFile().getFullPathName().toRawUTF8(), 0666), 0);
    else if (kind == "key not UTF-8")
        writeCompressedSettings(settingsFile(),
                                "mo\xC0"
                                "des",
                                stored.toStdString());
    else if (kind == "modes not XML")
        // Read, but of no use: since it cannot be written over, no copy of it is made either.
        writeCompressedSettings(settingsFile(), "modes", "not xml");
    else
    {
        // Good stored modes, then a value that inflates past 16 MiB.
        juce::FileOutputStream out(settingsFile());
        // Two values: good stored modes first, then a padding string of 17 MiB of spaces, so the
        // file fails only after the reader has passed the good value.
        out.writeInt((int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
        juce::GZIPCompressorOutputStream gzip(out, 9);
        gzip.writeInt(2);
        gzip.writeString("modes");
        gzip.writeString(stored);
        gzip.writeString("padding");
        gzip.writeRepeatedByte(' ', 17 << 20);
        gzip.writeByte(0);
    }
    // Inode, size and modification time are recorded before the run to show afterwards that the
    // file was neither replaced nor rewritten; lstat looks at a pipe itself rather than opening
    // it.
    struct stat before;
    ASSERT_EQ(::lstat(settingsFile().getFullPathName().toRawUTF8(), &before), 0);

    // Made by root, in a folder every user may write to but no one may move another's file out.
    for (const auto& folder : {temp.getFolder(), temp.getChildFile("Quorvale")})
        ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0755), 0);
    // 01777 lets every user create files, but with the sticky bit only a file's owner may rename
    // or delete it, so the program cannot set this file aside.
    ASSERT_EQ(::chmod(settingsFile().getParentDirectory().getFullPathName().toRawUTF8(), 01777), 0);
    constexpr uid_t otherUser = 65534;
    // Only the effective id changes, so seteuid(0) can take root back afterwards. The instance is
    // deleted first so that its exit also runs as the other user.
    ASSERT_EQ(::seteuid(otherUser), 0);
    service().loadSettings();
    const auto pid = service().getPid();
    QuenPlus::deleteInstance();
    ASSERT_EQ(::seteuid(0), 0);

    EXPECT_EQ(pid, 133);
    struct stat after;
    ASSERT_EQ(::lstat(settingsFile().getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_size, after.st_size);
    EXPECT_EQ(before.st_mtime, after.st_mtime);
    // Only the original file remains: no kept copy and no new file beside it.
    EXPECT_EQ(settingsFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, QuenPlusSettingsLeftAlone,
    testing::Values("pipe", "key not UTF-8", "inflating past 16 MiB", "modes not XML"),
    [](const testing::TestParamInfo<const char*>& info)
    { return juce::String(info.param).replaceCharacters(" -", "__").toStdString(); });

TEST_F(QuenPlusTest, ValidSettingsInJucesXmlFormStillLoad)
{
    storeSettings(
        defaultModesText([](juce::ValueTree& modes) { modes.setProperty("pid", 134, nullptr); }),
        juce::PropertiesFile::storeAsXML);

    service().loadSettings();
    EXPECT_EQ(service().getPid(), 134);
    // A well-formed file in the XML form is read, not refused, so nothing is kept.
    EXPECT_FALSE(keptFile().exists());
}

TEST_F(QuenPlusTest, ASettingsFileThatIsNoSettingsFileIsKeptAndTheNextRunsAreNot)
{
    settingsFile().create();
    settingsFile().replaceWithText("scrambled by a disk fault");

    service().loadSettings();
    QuenPlus::deleteInstance();

    EXPECT_EQ(keptFile().loadFileAsString(), "scrambled by a disk fault");
    EXPECT_EQ(storedModes().getNumChildren(), 11);
    // The file this run wrote reads well, so the next run copies nothing more.
    QuenPlus::Impl nextRun;
    nextRun.loadSettings();
    // Two files: the one written at exit and the single kept copy.
    EXPECT_EQ(settingsFile().getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 2);
}

TEST_F(QuenPlusTest, MissingMapsAreAddedAtTheirPlace)
{
    storeSettings(defaultModesText(
        [](juce::ValueTree& modes)
        {
            // Removal runs from the highest index down, so each earlier index still names the
            // intended map: 10, then 5, then 0.
            modes.removeChild(10, nullptr);
            modes.removeChild(5, nullptr);
            modes.removeChild(0, nullptr);
            modes.setProperty("current", "Pro Tools", nullptr);
        }));

    service().loadSettings();

    EXPECT_EQ(service().getCurrentMode().getValue(), 5);
    EXPECT_TRUE(service().getCurrentMapping().isValid());
    const auto file = temp.getChildFile("pro-tools.wrem");
    // The current map, added back from the defaults, must save like any other.
    EXPECT_TRUE(service().saveMapping(file).wasOk());

    QuenPlus::deleteInstance();
    // Every map is back, in the order of dawModeNames.
    EXPECT_EQ(modeNamesOf(storedModes()), dawModeNames());
}

TEST_F(QuenPlusTest, SingletonAnswersNullWhileBuiltAndAfterDeletion)
{
    // The default maps built during construction asked for the instance and got null; had they
    // got anything else the construction would never have ended.
    auto* instance = QuenPlus::getInstance();
    ASSERT_NE(instance, nullptr);
    // Repeated calls give the same instance.
    EXPECT_EQ(QuenPlus::getInstance(), instance);

    QuenPlus::deleteInstance();
    // After deletion the answer stays null on every call; no new instance is made.
    EXPECT_EQ(QuenPlus::getInstance(), nullptr);
    EXPECT_EQ(QuenPlus::getInstance(), nullptr);
    // A Mapping still builds with no instance, and its mode is 1.
    Mapping stillBuilds;
    EXPECT_EQ(stillBuilds.getMode().getValue(), 1);
}

TEST_F(QuenPlusTest, TheDefaultMapsRestoreTheTables)
{
    // Getting the instance is enough to write the default maps into the global tables checked
    // below.
    QuenPlus::getInstance();
    EXPECT_EQ(pianoRecord[0], 0x90);
    EXPECT_EQ(cubaseTable[0][2], 0x32);
    EXPECT_EQ(userDefinedTable[26][2], 0x29);
    EXPECT_EQ(huiTable[1][2], 0x42);
}

TEST_F(QuenPlusTest, StoredSettingsReachTheDeviceTablesAtStartUp)
{
    storeSettings(defaultModesText(
        [](juce::ValueTree& modes)
        {
            modes.setProperty("current", "Reason", nullptr);
            auto keyBed = controlOf(modes, 9, 31);
            keyBed.setProperty(MappingKeys::chan, 4, nullptr);
            keyBed.setProperty(MappingKeys::octave, 10, nullptr);
            auto sustain = controlOf(modes, 9, 32);
            sustain.setProperty(MappingKeys::sustain, 1, nullptr);
            sustain.setProperty(MappingKeys::value, 66, nullptr);
            // Edits of another mode's key bed stay in their map.
            controlOf(modes, 1, 31).setProperty(MappingKeys::curve, 5, nullptr);

            auto first = controlOf(modes, 6, 1);
            first.setProperty(MappingKeys::type, "cc", nullptr);
            first.setProperty(MappingKeys::chan, 3, nullptr);
            first.setProperty(MappingKeys::value, 77, nullptr);
            controlOf(modes, 6, 18).setProperty(MappingKeys::clockwise, 1, nullptr);
            // Values that do not fit the device bytes are skipped.
            controlOf(modes, 6, 2).setProperty(MappingKeys::chan, 17, nullptr);
            controlOf(modes, 6, 3).setProperty(MappingKeys::value, 200, nullptr);
        }));

    service().loadSettings();

    // The key bed's chan of 4 turns the factory 0x90 into 0x93, so the channel is stored as one
    // less.
    EXPECT_EQ(pianoRecord[0], 0x93);
    EXPECT_EQ(pianoRecord[1], 10);
    EXPECT_EQ(pianoRecord[2], 8); // no code stored: the factory byte stays
    EXPECT_EQ(pianoRecord[3], 0);
    EXPECT_EQ(pedalTable[0][2], 66);
    EXPECT_EQ(pedalTable[0][3], 127);
    EXPECT_EQ(pedalTable[0][4], 0);

    const ControlRecord first = {0x1B, 0xB2, 77, 0x7F, 0x00, 0x00};
    EXPECT_EQ(userDefinedTable[0], first);
    // Control ids count from 1, so control 18's clockwise setting lands in row 17.
    EXPECT_EQ(userDefinedTable[17][3], 64);
    EXPECT_EQ(userDefinedTable[17][4], 0);
    const ControlRecord second = {0x19, 0x90, 0x4A, 0x7F, 0x00, 0x00};
    const ControlRecord third = {0x19, 0x90, 0x4B, 0x7F, 0x00, 0x00};
    // Chan 17 and value 200 were skipped, so rows 1 and 2 keep their factory records.
    EXPECT_EQ(userDefinedTable[1], second);
    EXPECT_EQ(userDefinedTable[2], third);
}

TEST_F(QuenPlusTest, ProductIdsAreStoredInTheModesTree)
{
    // 2000 is stored as given, and 0 is still written as a pid property rather than dropped.
    service().setPid(2000);
    EXPECT_EQ(service().getPid(), 2000);
    service().setPid(0);
    QuenPlus::deleteInstance();
    EXPECT_EQ((int) storedModes()["pid"], 0);
    EXPECT_TRUE(storedModes().hasProperty("pid"));
}

TEST_F(QuenPlusTest, CurrentNumbersComeFromTheCurrentModesTable)
{
    service().setCurrentMode(DawMode::reason);
    EXPECT_EQ(currentNumberForControl(6), 0x59);
    EXPECT_EQ(currentNumberForControl(31), 0x32); // the key bed reads row 0 of the table
    EXPECT_EQ(currentNumberForControl(35), 0x5B); // a pedal reads row 3 of the table

    service().setCurrentMode(DawMode::userDefined);
    // Writing to the global table changes the answer at once, with no reload.
    userDefinedTable[5][2] = 0x21;
    EXPECT_EQ(currentNumberForControl(6), 0x21);

    service().setCurrentMode(DawMode::proTools);
    // In Pro Tools mode the number comes from nuendoTable.
    nuendoTable[5][2] = 0x22;
    EXPECT_EQ(currentNumberForControl(6), 0x22);
}

TEST_F(QuenPlusTest, AFileKeptEarlierStaysAsItIsWhenAnotherIsKept)
{
    settingsFile().getParentDirectory().createDirectory();
    ASSERT_TRUE(keptFile().replaceWithText("kept earlier"));
    ASSERT_TRUE(settingsFile().replaceWithText("scrambled by a disk fault"));

    service().loadSettings();
    QuenPlus::deleteInstance();

    EXPECT_EQ(keptFile().loadFileAsString(), "kept earlier");
    // Because a kept file already exists, the new copy goes under a numbered name beside it
    // instead of replacing it.
    EXPECT_EQ(settingsFile().getSiblingFile("Nerrow.conf2.unreadable").loadFileAsString(),
              "scrambled by a disk fault");
    EXPECT_EQ(storedModes().getNumChildren(), 11);
}
