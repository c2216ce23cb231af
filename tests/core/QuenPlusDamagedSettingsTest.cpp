#include "core/SettingsEncoding.h"
#include "core/SettingsFile.h"
#include "tests/core/ServiceSettingsFixture.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Settings files the program wrote, then damaged as a disk, a cut-off copy or another program
// would: each is refused, not taken for an empty file, kept beside the new one byte for byte,
// and the next run leaves that copy as it is. Every damaged file goes through the decoding the
// settings file uses; what becomes of a refused file does not depend on its bytes, so the file
// and the runs of the program, which write and sync files, take one of each kind of damage.

namespace
{

const int plainMagic = (int) juce::ByteOrder::makeInt('P', 'R', 'O', 'P');
const int compressedMagic = (int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P');

struct DamagedFile
{
    std::string name;
    std::string_view bytes;
    // Also through two runs of the program.
    bool run = true;
};

juce::MemoryBlock join(std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock joined;
    for (const auto& part : parts)
        joined.append(part.getData(), part.getSize());
    return joined;
}

juce::MemoryBlock intBytes(int value)
{
    juce::MemoryOutputStream out;
    out.writeInt(value);
    return out.getMemoryBlock();
}

// A zlib stream (JUCE's default), a gzip one (31) or raw deflate (-15).
juce::MemoryBlock deflated(const juce::MemoryBlock& bytes, int windowBits)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream zipped(out, 9, windowBits);
        zipped.write(bytes.getData(), bytes.getSize());
    }
    return out.getMemoryBlock();
}

std::string_view viewOf(const juce::MemoryBlock& bytes)
{
    return {static_cast<const char*>(bytes.getData()), bytes.getSize()};
}

juce::MemoryBlock fileOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes;
}

class QuenPlusDamagedSettings : public ServiceSettingsFixture
{
protected:
    // The settings of a run that chose another mode and keyboard, written by the program in the
    // compressed form and in the plain binary one.
    void SetUp() override
    {
        // Created once and gone, so that the runs below are the only ones.
        QuenPlus::getInstance();
        QuenPlus::deleteInstance();
        settingsFile().getParentDirectory().deleteRecursively();
        {
            QuenPlus::Impl run;
            run.setCurrentMode(DawMode::logic);
            run.setPid(135);
            run.saveSettings();
        }
        compressed = fileOf(settingsFile());
        ASSERT_EQ(compressed.getSize() > 8 ? compressed[0] : 0, 'C');

        auto options = settingsOptions();
        options.storageFormat = juce::PropertiesFile::storeAsBinary;
        juce::PropertiesFile byJuce(settingsFile(), settingsOptions());
        modesText = byJuce.getValue("modes");
        ASSERT_TRUE(modesText.startsWith("<modes"));
        settingsFile().deleteFile();
        {
            juce::PropertiesFile plainFile(settingsFile(), options);
            plainFile.setValue("modes", modesText);
        }
        plain = fileOf(settingsFile());
        ASSERT_EQ(plain[0], 'P');
    }

    // The count and texts of the binary forms, with the given count and pairs of texts.
    juce::MemoryBlock values(int count, int pairs) const
    {
        juce::MemoryOutputStream out;
        out.writeInt(count);
        for (int i = 0; i < pairs; ++i)
        {
            out.writeString(i == 0 ? "modes" : "modes" + juce::String(i));
            out.writeString(modesText);
        }
        return out.getMemoryBlock();
    }

    // Each damaged file in turn, made when its turn comes: the inverted bytes and cuts alone
    // would take a gigabyte held at once.
    void forEachDamagedFile(const std::function<void(const DamagedFile&)>& use) const
    {
        const std::pair<const char*, juce::MemoryBlock> forms[] = {{"compressed", compressed},
                                                                   {"plain", plain}};
        for (const auto& [form, bytes] : forms)
        {
            // In the marker, the count or zlib's header, the first text, the middle, the end.
            const auto runFor = [size = bytes.getSize()](size_t at)
            { return at == 0 || at == 5 || at == 9 || at == size / 2 || at == size - 1; };
            std::string damaged(viewOf(bytes));
            for (size_t offset = 0; offset < damaged.size(); ++offset)
            {
                damaged[offset] = (char) ~damaged[offset];
                use({std::string(form) + ", byte " + std::to_string(offset) + " inverted", damaged,
                     runFor(offset)});
                damaged[offset] = (char) ~damaged[offset];
            }
            for (size_t length = bytes.getSize(); length-- > 0;)
                use({std::string(form) + ", cut to " + std::to_string(length) + " bytes",
                     viewOf(bytes).substr(0, length), runFor(length)});
        }

        const auto one = values(1, 1);
        juce::MemoryOutputStream xmlForm;
        juce::XmlElement properties("PROPERTIES");
        properties.createNewChildElement("VALUE")->setAttribute("name", "modes");
        properties.getFirstChildElement()->setAttribute("val", modesText);
        properties.writeTo(xmlForm);
        const auto xml = xmlForm.getMemoryBlock();
        const auto plainMarker = intBytes(plainMagic);
        const auto compressedMarker = intBytes(compressedMagic);
        const std::pair<const char*, juce::MemoryBlock> wrongKinds[] = {
            {"zlib after the plain marker", join({plainMarker, deflated(one, 0)})},
            {"gzip after the compressed marker", join({compressedMarker, deflated(one, 31)})},
            {"raw deflate after the compressed marker",
             join({compressedMarker, deflated(one, -15)})},
            {"plain values after the compressed marker", join({compressedMarker, one})},
            {"XML form after the plain marker", join({plainMarker, xml})},
            {"XML form after the compressed marker", join({compressedMarker, xml})},
        };
        for (const auto& [name, damaged] : wrongKinds)
            use({name, viewOf(damaged)});

        const std::pair<const char*, juce::MemoryBlock> counts[] = {
            {"count -1", values(-1, 1)},
            {"count 0 with values", values(0, 1)},
            {"count past the values", values(2, 1)},
            {"count below the values", values(1, 2)},
            {"count 0x80000000", values((int) 0x80000000, 1)},
        };
        for (const auto& [name, payload] : counts)
        {
            use({std::string("plain, ") + name, viewOf(join({plainMarker, payload}))});
            use({std::string("compressed, ") + name,
                 viewOf(join({compressedMarker, deflated(payload, 0)}))});
        }
    }

    // The settings file holds the bytes; what goes wrong in the next two runs, if anything.
    juce::String faultOfTwoRuns(std::string_view bytes) const
    {
        const auto folder = settingsFile().getParentDirectory();
        folder.deleteRecursively();
        folder.createDirectory();
        {
            // An empty file too, which replaceWithData would delete.
            juce::FileOutputStream out(settingsFile());
            if (!bytes.empty())
                out.write(bytes.data(), bytes.size());
        }
        if (!SettingsFile(settingsFile(), settingsOptions()).wasRefused())
            return "taken from the file";

        juce::String fault;
        run(
            [&fault](QuenPlus::Impl& program)
            {
                if (program.currentMode.getValue() != 1 || program.pid != 133)
                    fault = "something of it was used";
            });
        if (fault.isNotEmpty())
            return fault;
        if (viewOf(fileOf(keptFile())) != bytes)
            return "not kept byte for byte";
        run();
        if (viewOf(fileOf(keptFile())) != bytes ||
            folder.getNumberOfChildFiles(juce::File::findFiles) != 2)
            return "the next run changed what was kept";
        return {};
    }

    // One start and exit of the program.
    static void run(const std::function<void(QuenPlus::Impl&)>& check = {})
    {
        QuenPlus::Impl program;
        program.loadSettings();
        if (check)
            check(program);
        program.saveSettings();
    }

    juce::MemoryBlock compressed, plain;
    juce::String modesText;
};

} // namespace

TEST_F(QuenPlusDamagedSettings, AreRefusedAndKeptByteForByteThroughTheNextRun)
{
    size_t count = 0;
    std::vector<std::string> failed;
    forEachDamagedFile(
        [&](const DamagedFile& file)
        {
            ++count;
            juce::String fault;
            SettingsValues values;
            SettingsForm form;
            if (readSettingsBytes(file.bytes.data(), file.bytes.size(), false, values, form))
                fault = "taken, with " + juce::String(values.keys.size()) + " values";
            else if (file.run)
                fault = faultOfTwoRuns(file.bytes);
            if (fault.isNotEmpty())
                failed.push_back(file.name + ": " + fault.toStdString());
        });

    std::string firstFailures;
    for (size_t i = 0; i < failed.size() && i < 20; ++i)
        firstFailures += "\n  " + failed[i];
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << count
                                << " damaged files were mishandled:" << firstFailures;
}
