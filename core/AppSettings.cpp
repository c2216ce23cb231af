#include "core/AppSettings.h"
#include "interp/SharedObjects.h"

#include "platform/OutsideXml.h"
#include "platform/SettingsLocation.h"

#include <cstring>

namespace
{

// JUCE's settings reader inflates the whole file into memory and takes its texts for UTF-8
// unchecked, and it reads a file in its other format as XML straight from the disk; the file
// passes these checks before JUCE sees it.
constexpr size_t largestSettingsBytes = 16 << 20;

bool readAtMost(juce::InputStream& input, size_t maxBytes, juce::MemoryBlock& contents)
{
    juce::MemoryOutputStream output(contents, false);
    char buffer[16384];
    for (;;)
    {
        const auto count = input.read(buffer, (int) sizeof(buffer));
        if (count <= 0)
            return true;
        if (output.getDataSize() + (size_t) count > maxBytes)
            return false;
        output.write(buffer, (size_t) count);
    }
}

// The binary form: a value count, then NUL-ended key and value texts.
bool holdsValidTexts(const juce::MemoryBlock& values)
{
    const auto* data = static_cast<const char*>(values.getData());
    const auto size = values.getSize();
    if (size < 4)
        return false;

    size_t start = 4;
    while (start < size)
    {
        const auto* end = static_cast<const char*>(std::memchr(data + start, 0, size - start));
        const auto length = end == nullptr ? size - start : (size_t) (end - (data + start));
        if (!nerrow::isValidUtf8(data + start, length))
            return false;
        start += length + 1;
    }
    return true;
}

bool isSafeToRead(const juce::File& file)
{
    // Read whole first: a pipe or a device at the settings name is never opened by JUCE.
    juce::MemoryBlock stored;
    if (!nerrow::readRegularFile(file, largestSettingsBytes, stored))
        return false;

    juce::MemoryInputStream stream(stored, false);
    const auto magic = stream.readInt();
    if (magic == (int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'))
    {
        juce::SubregionStream compressed(&stream, 4, -1, false);
        juce::GZIPDecompressorInputStream inflated(compressed);
        juce::MemoryBlock values;
        return readAtMost(inflated, largestSettingsBytes, values) && holdsValidTexts(values);
    }

    if (magic == (int) juce::ByteOrder::makeInt('P', 'R', 'O', 'P'))
        return holdsValidTexts(stored);

    return nerrow::checkOutsideXml(stored.getData(), stored.getSize(), {largestSettingsBytes})
        .wasOk();
}

} // namespace

AppSettings::AppSettings()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Nerrow";
    options.filenameSuffix = ".conf";
    options.folderName = nerrow::settingsFolderName("Quorvale/Nerrow");
    options.commonToAllUsers = true;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    setStorageParameters(options);
}

juce::Array<juce::File>
AppSettings::keepUnreadableFiles(const std::function<bool(juce::PropertiesFile&)>& isReadable) const
{
    auto options = getStorageParameters();
    options.doNotSave = true;
    juce::Array<juce::File> files;
    for (const bool common : {true, false})
    {
        options.commonToAllUsers = common;
        files.addIfNotAlreadyThere(options.getDefaultFile());
    }

    juce::Array<juce::File> copies;
    for (const auto& file : files)
    {
        if (!file.existsAsFile())
            continue;
        const auto copy =
            file.getSiblingFile(file.getFileName() + ".unreadable").getNonexistentSibling(false);

        // Moved rather than copied, so that JUCE never reads it.
        if (!isSafeToRead(file))
        {
            if (file.moveFileTo(copy))
                copies.add(copy);
            continue;
        }

        juce::PropertiesFile stored(file, options);
        if (stored.isValidFile() && isReadable(stored))
            continue;
        if (file.copyFileTo(copy))
            copies.add(copy);
    }
    return copies;
}
