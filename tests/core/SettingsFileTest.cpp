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

// The edges of the binary form, read as JUCE reads them: a count below or past the texts there
// are, a last text without its NUL, an empty key, a negative count, fewer than four bytes.
TEST(SettingsFile, TheBinaryFormIsReadToTheCountAndTheEnd)
{
    const nerrow::test::TempFolder temp;
    const StoredBytes cases[] = {
        {"count below the texts", binaryForm(1, "a|1|b|2|")},
        {"count past the texts", binaryForm(5, "a|1|")},
        {"last text cut off", binaryForm(2, "a|1|b|2")},
        {"key cut off", binaryForm(2, "a|1|b")},
        {"empty key", binaryForm(2, "|1|b|2|")},
        {"negative count", binaryForm(-2, "a|1|")},
        {"no count", juce::MemoryBlock("PROP\x01\x00", 6)},
        {"later key again", binaryForm(2, "a|1|a|2|")},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = temp.getChildFile("settings");
        writeBytes(file, c.bytes);
        const auto options = optionsIn(juce::PropertiesFile::storeAsBinary);
        SettingsFile loaded(file, options);
        EXPECT_TRUE(loaded.wasRead());
        juce::PropertiesFile byJuce(file, options);
        EXPECT_EQ(loaded.getAllProperties(), byJuce.getAllProperties());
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
