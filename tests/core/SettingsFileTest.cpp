#include "core/AppSettings.h"
#include "platform/SettingsLocation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace
{

juce::PropertiesFile::Options optionsIn(juce::PropertiesFile::StorageFormat format)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Nerrow";
    options.storageFormat = format;
    options.millisecondsBeforeSaving = -1;
    return options;
}

// Values of every kind a settings file holds: empty, plain, beyond ASCII, and XML, which JUCE's
// XML form keeps as an element.
juce::String valueFor(int i)
{
    switch (i % 4)
    {
    case 0:
        return {};
    case 1:
        return "plain " + juce::String(i);
    case 2:
        return juce::String::fromUTF8("Caf\xC3\xA9 \xF0\x9F\x8E\xB9 ") + juce::String(i);
    default:
        return "<modes pid=\"" + juce::String(i) + "\"><map mode=\"Cubase\"/></modes>";
    }
}

// Texts as the binary form lays them out, written with '|' for each NUL.
std::string texts(std::string withBars)
{
    std::replace(withBars.begin(), withBars.end(), '|', '\0');
    return withBars;
}

// JUCE's binary form with its magic number, a count and the texts, for what its writer never makes.
juce::MemoryBlock binaryForm(int count, const std::string& withBars)
{
    juce::MemoryOutputStream out;
    out.writeInt((int) juce::ByteOrder::makeInt('P', 'R', 'O', 'P'));
    out.writeInt(count);
    const auto bytes = texts(withBars);
    out.write(bytes.data(), bytes.size());
    return out.getMemoryBlock();
}

struct StoredBytes
{
    const char* what;
    juce::MemoryBlock bytes;
};

// The bytes as they are, an empty file too (replaceWithData deletes the file for no bytes).
void writeBytes(const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    if (!bytes.isEmpty())
        out.write(bytes.getData(), bytes.getSize());
}

// Each file is refused whole: nothing of it is taken.
template <size_t count>
void expectEachRefused(const juce::File& file, const StoredBytes (&cases)[count],
                       juce::PropertiesFile::StorageFormat form)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeBytes(file, c.bytes);
        SettingsFile loaded(file, optionsIn(form));
        EXPECT_TRUE(loaded.wasRefused());
        EXPECT_EQ(loaded.getAllProperties().size(), 0);
    }
}

// The file is read, to the same keys in the same order and the same values as JUCE reads.
void expectReadAsJuceReads(const juce::File& file, const juce::PropertiesFile::Options& options)
{
    SettingsFile loaded(file, options);
    EXPECT_TRUE(loaded.wasRead());
    juce::PropertiesFile byJuce(file, options);
    EXPECT_EQ(loaded.getAllProperties().getAllKeys(), byJuce.getAllProperties().getAllKeys());
    EXPECT_EQ(loaded.getAllProperties().getAllValues(), byJuce.getAllProperties().getAllValues());
}

} // namespace

// The program's settings, written by JUCE itself in each of its forms, load whole and are kept
// where they are.
TEST(SettingsFile, FilesJuceWroteInEachFormLoadAsJuceLoadsThem)
{
    const nerrow::test::TempFolder temp;
    const nerrow::ScopedSettingsFolder settingsFolder(temp.getFolder());
    const juce::PropertiesFile::StorageFormat forms[] = {
        juce::PropertiesFile::storeAsXML, juce::PropertiesFile::storeAsBinary,
        juce::PropertiesFile::storeAsCompressedBinary};
    for (const auto form : forms)
    {
        for (const int count : {0, 1, 127, 128, 1000})
        {
            SCOPED_TRACE(juce::String((int) form) + " form, " + juce::String(count) + " values");
            AppSettings settings;
            const auto file = settings.getStorageParameters().getDefaultFile();
            file.getParentDirectory().deleteRecursively();
            {
                juce::PropertiesFile written(file, optionsIn(form));
                for (int i = 0; i < count; ++i)
                    written.setValue("key" + juce::String(i), valueFor(i));
                ASSERT_TRUE(written.save());
            }

            EXPECT_TRUE(
                settings.keepUnreadableFiles([](juce::PropertySet&) { return true; }).isEmpty());
            auto* loaded = settings.getCommonSettings(false);
            EXPECT_TRUE(loaded->wasRead());
            EXPECT_EQ(loaded->getAllProperties().size(), count);
            juce::PropertiesFile byJuce(file, optionsIn(form));
            EXPECT_EQ(loaded->getAllProperties(), byJuce.getAllProperties());
        }
    }
}

// The binary form is read exactly as JUCE writes it: a count of the pairs that follow, each text
// ended by a NUL, keys not empty, nothing after the last pair. A key that comes again takes the
// later value in the place of the first, as JUCE's reader has it, under either case rule.
TEST(SettingsFile, TheBinaryFormIsReadExactlyToItsCount)
{
    const nerrow::test::TempFolder temp;
    const StoredBytes refused[] = {
        {"count below the texts", binaryForm(1, "a|1|b|2|")},
        {"count past the texts", binaryForm(5, "a|1|")},
        {"last text cut off", binaryForm(2, "a|1|b|2")},
        {"key cut off", binaryForm(2, "a|1|b")},
        {"empty key", binaryForm(2, "|1|b|2|")},
        {"negative count", binaryForm(-2, "a|1|")},
        {"no count", juce::MemoryBlock("PROP\x01\x00", 6)},
        {"count 0 with texts", binaryForm(0, "a|1|")},
        {"a byte after the texts", binaryForm(1, "a|1||")},
    };
    const auto file = temp.getChildFile("settings");
    expectEachRefused(file, refused, juce::PropertiesFile::storeAsBinary);

    const StoredBytes read[] = {
        {"no values", binaryForm(0, "")},
        {"later key again", binaryForm(3, "a|1|b|2|a|3|")},
        {"later key again in another case", binaryForm(4, "a|1|B|2|A|3|b|4|")},
    };
    for (const auto& c : read)
    {
        for (const bool ignoreCase : {false, true})
        {
            SCOPED_TRACE(juce::String(c.what) + (ignoreCase ? ", case-blind" : ""));
            writeBytes(file, c.bytes);
            auto options = optionsIn(juce::PropertiesFile::storeAsBinary);
            options.ignoreCaseOfKeyNames = ignoreCase;
            expectReadAsJuceReads(file, options);
        }
    }
}

TEST(SettingsFile, WhatJuceCannotSafelyBeGivenIsRefusedWhole)
{
    const nerrow::test::TempFolder temp;
    const auto compressed = [](const std::string& withBars, size_t padding = 0)
    {
        juce::MemoryOutputStream out;
        out.writeInt((int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
        {
            juce::GZIPCompressorOutputStream gzip(out);
            gzip.writeInt(2);
            const auto bytes = texts(withBars);
            gzip.write(bytes.data(), bytes.size());
            gzip.writeRepeatedByte(' ', padding);
            gzip.writeByte(0);
        }
        return out.getMemoryBlock();
    };
    const auto xml = [](const char* text) { return juce::MemoryBlock(text, std::strlen(text)); };

    const StoredBytes cases[] = {
        {"a key that is not UTF-8", binaryForm(1, "a\xC0|1|")},
        {"a value that is not UTF-8 after a good pair", compressed("a|1|b|\xED\xA0\x80")},
        {"inflating past 16 MiB", compressed("a|1|b|", 16 << 20)},
        {"XML with a document type",
         xml("<!DOCTYPE PROPERTIES SYSTEM \"/dev/zero\"><PROPERTIES/>")},
        {"XML that is no settings", xml("<modes/>")},
        {"text", xml("scrambled by a disk fault")},
        {"nothing", {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = temp.getChildFile("settings");
        writeBytes(file, c.bytes);
        SettingsFile loaded(file, optionsIn(juce::PropertiesFile::storeAsCompressedBinary));
        EXPECT_TRUE(loaded.wasRefused());
        EXPECT_FALSE(loaded.wasRead());
        EXPECT_EQ(loaded.getAllProperties().size(), 0);
    }

    // Neither a pipe nor a folder is opened for reading.
    const auto fifo = temp.getChildFile("fifo");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto& file : {fifo, temp.getFolder()})
        EXPECT_TRUE(
            SettingsFile(file, optionsIn(juce::PropertiesFile::storeAsBinary)).wasRefused());
    EXPECT_FALSE(
        SettingsFile(temp.getChildFile("missing"), optionsIn(juce::PropertiesFile::storeAsBinary))
            .wasRefused());
}

TEST(SettingsFile, SavesJucesCompressedFormUnlessLeftAlone)
{
    const nerrow::test::TempFolder temp;
    const auto file = temp.getChildFile("folder/settings");
    const auto options = optionsIn(juce::PropertiesFile::storeAsCompressedBinary);
    {
        SettingsFile settings(file, options);
        for (int i = 0; i < 130; ++i)
            settings.setValue("key" + juce::String(i), valueFor(i));
        EXPECT_TRUE(settings.needsToBeSaved());
    }

    juce::PropertiesFile byJuce(file, options);
    EXPECT_EQ(byJuce.getAllProperties().size(), 130);
    EXPECT_EQ(byJuce.getValue("key6"), valueFor(6));
    EXPECT_EQ(SettingsFile(file, options).getAllProperties(), byJuce.getAllProperties());

    juce::MemoryBlock before;
    ASSERT_TRUE(file.loadFileAsData(before));
    {
        SettingsFile settings(file, options);
        settings.leaveFileAlone();
        settings.setValue("key6", "changed");
        EXPECT_FALSE(settings.save());
    }
    juce::MemoryBlock after;
    ASSERT_TRUE(file.loadFileAsData(after));
    EXPECT_EQ(before, after);
    EXPECT_EQ(temp.getChildFile("folder").getNumberOfChildFiles(juce::File::findFiles), 1);
}

// JUCE's reader takes more of the XML form than its writer ever writes; this one takes what the
// writer writes, laid out as XML allows, and refuses the rest.
TEST(SettingsFile, TheXmlFormHoldsOnlyWhatJucesWriterPutsThere)
{
    const nerrow::test::TempFolder temp;
    const auto file = temp.getChildFile("settings");
    const auto document = [](const char* inside)
    {
        const auto text =
            juce::String("<?xml version=\"1.0\"?>\n<PROPERTIES>") + inside + "</PROPERTIES>\n";
        return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
    };
    const char* const withAttribute =
        "<PROPERTIES x=\"1\"><VALUE name=\"a\" val=\"1\"/></PROPERTIES>";
    const StoredBytes refused[] = {
        {"an attribute on the document",
         juce::MemoryBlock(withAttribute, std::strlen(withAttribute))},
        {"another element", document("<VALUE name=\"a\" val=\"1\"/><OTHER/>")},
        {"text", document("<VALUE name=\"a\" val=\"1\"/>text")},
        {"a value without a name", document("<VALUE val=\"1\"/>")},
        {"a value with an empty name", document("<VALUE name=\"\" val=\"1\"/>")},
        {"a value with neither", document("<VALUE name=\"a\"/>")},
        {"a value with both", document("<VALUE name=\"a\" val=\"1\"><b/></VALUE>")},
        {"a value with two elements", document("<VALUE name=\"a\"><b/><c/></VALUE>")},
        {"a value with text", document("<VALUE name=\"a\">1</VALUE>")},
        {"a value with another attribute", document("<VALUE name=\"a\" val=\"1\" x=\"2\"/>")},
    };
    expectEachRefused(file, refused, juce::PropertiesFile::storeAsXML);

    const StoredBytes read[] = {
        {"no values", document("")},
        {"comments and white space",
         document("\n  <!-- kept -->\n  <VALUE name=\"a\" val=\"1\"/>\n  <VALUE name=\"b\">\n"
                  "    <modes current=\"Cubase\"><map/></modes>\n  </VALUE>\n")},
        {"later name again", document("<VALUE name=\"a\" val=\"1\"/><VALUE name=\"b\" val=\"2\"/>"
                                      "<VALUE name=\"a\"><c/></VALUE>")},
        {"characters to escape",
         document("<VALUE name=\"a\"><m x=\"&quot;\xC3\xA9&#10;&#9;'&lt;&amp;\">t&amp;&#13;&gt;\n"
                  "\xF0\x9F\x8E\xB9<n/>\"</m></VALUE>")},
    };
    for (const auto& c : read)
    {
        SCOPED_TRACE(c.what);
        writeBytes(file, c.bytes);
        expectReadAsJuceReads(file, optionsIn(juce::PropertiesFile::storeAsXML));
    }

    // JUCE's reader crashes on this one: it writes an element after text indented, with a null
    // line end before the element inside it.
    writeBytes(file, document("<VALUE name=\"a\"><m>t<n><o/></n></m></VALUE>"));
    EXPECT_EQ(SettingsFile(file, optionsIn(juce::PropertiesFile::storeAsXML)).getValue("a"),
              "<m>t<n><o/></n></m>");
}

// Whichever form the options name is written, byte for byte as JUCE writes the same values.
TEST(SettingsFile, SavesTheFormItsOptionsNameAsJuceWritesIt)
{
    const nerrow::test::TempFolder temp;
    for (const auto form : {juce::PropertiesFile::storeAsXML, juce::PropertiesFile::storeAsBinary,
                            juce::PropertiesFile::storeAsCompressedBinary})
    {
        SCOPED_TRACE((int) form);
        const auto ours = temp.getChildFile("ours");
        const auto juces = temp.getChildFile("juces");
        {
            SettingsFile settings(ours, optionsIn(form));
            juce::PropertiesFile byJuce(juces, optionsIn(form));
            for (int i = 0; i < 130; ++i)
            {
                settings.setValue("key" + juce::String(i), valueFor(i));
                byJuce.setValue("key" + juce::String(i), valueFor(i));
            }
            ASSERT_TRUE(settings.save());
            ASSERT_TRUE(byJuce.save());
        }
        juce::MemoryBlock ourBytes, juceBytes;
        ASSERT_TRUE(ours.loadFileAsData(ourBytes));
        ASSERT_TRUE(juces.loadFileAsData(juceBytes));
        EXPECT_EQ(ourBytes, juceBytes);
        EXPECT_EQ(SettingsFile(ours, optionsIn(form)).getAllProperties().getAllValues(),
                  juce::PropertiesFile(juces, optionsIn(form)).getAllProperties().getAllValues());
    }
}

// A refused file is written over only once it has been moved aside, and never onto a name that
// holds a file kept earlier.
TEST(SettingsFile, ARefusedFileIsWrittenOverOnlyOnceMovedAside)
{
    const nerrow::test::TempFolder temp;
    const auto file = temp.getChildFile("settings");
    const auto keptEarlier = temp.getChildFile("settings.unreadable");
    ASSERT_TRUE(keptEarlier.replaceWithText("kept earlier"));
    ASSERT_TRUE(file.replaceWithText("scrambled"));

    SettingsFile settings(file, optionsIn(juce::PropertiesFile::storeAsCompressedBinary));
    ASSERT_TRUE(settings.wasRefused());
    settings.setValue("key", "value");
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(file.loadFileAsString(), "scrambled");

    const auto kept = settings.moveAside();
    EXPECT_EQ(kept, temp.getChildFile("settings2.unreadable"));
    EXPECT_EQ(kept.loadFileAsString(), "scrambled");
    EXPECT_EQ(keptEarlier.loadFileAsString(), "kept earlier");
    EXPECT_TRUE(settings.save());
    EXPECT_EQ(SettingsFile(file, optionsIn(juce::PropertiesFile::storeAsBinary)).getValue("key"),
              "value");
}

// Values the program cannot use are copied aside just before the file is first written over,
// once; where no copy can be made, the file is left as it is.
TEST(SettingsFile, ValuesOfNoUseAreCopiedAsideBeforeTheFileIsWrittenOver)
{
    const auto options = optionsIn(juce::PropertiesFile::storeAsCompressedBinary);
    for (const bool everyNameTaken : {false, true})
    {
        SCOPED_TRACE(everyNameTaken ? "every name for a copy taken" : "a name free");
        const nerrow::test::TempFolder temp;
        const auto file = temp.getChildFile("settings");
        {
            SettingsFile earlier(file, options);
            earlier.setValue("modes", "of no use");
        }
        juce::MemoryBlock before;
        ASSERT_TRUE(file.loadFileAsData(before));
        for (int number = 1; everyNameTaken && number <= 1000; ++number)
            ASSERT_TRUE(temp.getChildFile("settings" +
                                          (number > 1 ? juce::String(number) : juce::String()) +
                                          ".unreadable")
                            .create());
        const auto filesBefore = temp.getFolder().getNumberOfChildFiles(juce::File::findFiles);

        SettingsFile settings(file, options);
        ASSERT_TRUE(settings.wasRead());
        settings.keepBeforeWritingOver();
        settings.setValue("modes", "new");
        juce::MemoryBlock after;
        if (everyNameTaken)
        {
            EXPECT_FALSE(settings.save());
            ASSERT_TRUE(file.loadFileAsData(after));
            EXPECT_EQ(after, before);
            EXPECT_EQ(settings.getKeptFile(), juce::File());
            EXPECT_EQ(temp.getFolder().getNumberOfChildFiles(juce::File::findFiles), filesBefore);
            continue;
        }
        ASSERT_TRUE(settings.save());
        const auto kept = temp.getChildFile("settings.unreadable");
        EXPECT_EQ(settings.getKeptFile(), kept);
        ASSERT_TRUE(kept.loadFileAsData(after));
        EXPECT_EQ(after, before);
        settings.setValue("modes", "newer");
        ASSERT_TRUE(settings.save());
        EXPECT_EQ(temp.getFolder().getNumberOfChildFiles(juce::File::findFiles), 2);
        EXPECT_EQ(SettingsFile(file, options).getValue("modes"), "newer");
    }
}
