#include "core/SettingsFile.h"
#include "interp/SharedObjects.h"

#include "platform/OutsideXml.h"

#include <algorithm>
#include <cstring>

namespace
{

// Past this a file in a binary form, or what it inflates to, is not read.
constexpr size_t largestSettingsBytes = 16 << 20;

// JUCE's own names for its forms.
const int binaryMagic = (int) juce::ByteOrder::makeInt('P', 'R', 'O', 'P');
const int compressedMagic = (int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P');
const char* const xmlFileTag = "PROPERTIES";
const char* const xmlValueTag = "VALUE";
const char* const xmlNameAttribute = "name";
const char* const xmlValueAttribute = "val";

// The binary form after its magic number: a little-endian count, then key and value texts, each
// ended by a NUL or by the end of the bytes, read while the count lasts and bytes are left.
bool readBinaryValues(const char* data, size_t size, juce::StringPairArray& values)
{
    const int count = size >= 4 ? (int) juce::ByteOrder::littleEndianInt(data) : 0;
    size_t pos = std::min<size_t>(4, size);

    const auto readText = [&](juce::String& text)
    {
        const auto* start = data + pos;
        const auto* nul = static_cast<const char*>(std::memchr(start, 0, size - pos));
        const auto length = nul == nullptr ? size - pos : (size_t) (nul - start);
        pos = nul == nullptr ? size : pos + length + 1;
        if (!nerrow::isValidUtf8(start, length))
            return false;
        text = juce::String::fromUTF8(start, (int) length);
        return true;
    };

    for (int i = 0; i < count && pos < size; ++i)
    {
        juce::String key, value;
        if (!readText(key) || !readText(value))
            return false;
        if (key.isNotEmpty())
            values.set(key, value);
    }
    return true;
}

// Inflates into out, or into nothing to count: a file that inflates past maxBytes is refused
// after a pass that keeps nothing, so that it costs neither memory nor time to hold.
bool inflateAtMost(const char* data, size_t size, size_t maxBytes, juce::OutputStream* out)
{
    juce::MemoryInputStream compressed(data, size, false);
    juce::GZIPDecompressorInputStream input(compressed);
    char buffer[16384];
    size_t total = 0;
    for (;;)
    {
        const auto count = input.read(buffer, (int) sizeof(buffer));
        if (count <= 0)
            return true;
        total += (size_t) count;
        if (total > maxBytes)
            return false;
        if (out != nullptr)
            out->write(buffer, (size_t) count);
    }
}

// The XML form, within the limits of all outside XML: a value is the first child element of its
// VALUE element as one line of XML, or else its "val" attribute.
bool readXmlValues(const char* data, size_t size, juce::StringPairArray& values)
{
    const auto document = nerrow::parseOutsideXml(data, size);
    if (document == nullptr || !document->hasTagName(xmlFileTag))
        return false;

    for (const auto* value : document->getChildWithTagNameIterator(xmlValueTag))
    {
        const auto name = value->getStringAttribute(xmlNameAttribute);
        if (name.isEmpty())
            continue;
        const auto* child = value->getFirstChildElement();
        values.set(
            name, child != nullptr
                      ? child->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader())
                      : value->getStringAttribute(xmlValueAttribute));
    }
    return true;
}

bool readValues(const juce::MemoryBlock& stored, juce::StringPairArray& values)
{
    const auto* data = static_cast<const char*>(stored.getData());
    const auto size = stored.getSize();
    const int magic = size >= 4 ? (int) juce::ByteOrder::littleEndianInt(data) : 0;

    if (magic == compressedMagic)
    {
        juce::MemoryOutputStream inflated;
        return inflateAtMost(data + 4, size - 4, largestSettingsBytes, nullptr) &&
               inflateAtMost(data + 4, size - 4, largestSettingsBytes, &inflated) &&
               readBinaryValues(static_cast<const char*>(inflated.getData()),
                                inflated.getDataSize(), values);
    }
    if (magic == binaryMagic)
        return readBinaryValues(data + 4, size - 4, values);
    return readXmlValues(data, size, values);
}

} // namespace

SettingsFile::SettingsFile(const juce::File& fileToUse, const juce::PropertiesFile::Options& o)
    : juce::PropertySet(o.ignoreCaseOfKeyNames), file(fileToUse), options(o)
{
    juce::MemoryBlock bytes;
    juce::StringPairArray values(options.ignoreCaseOfKeyNames);
    if (nerrow::readRegularFile(file, largestSettingsBytes, bytes) && readValues(bytes, values))
    {
        stored = std::move(bytes);
        getAllProperties() = values;
        valuesTaken = true;
        return;
    }
    refused = file.exists();
}

SettingsFile::~SettingsFile()
{
    saveIfNeeded();
}

bool SettingsFile::save()
{
    const juce::ScopedLock lock(getLock());
    stopTimer();

    if (options.doNotSave || fileLeftAlone || file == juce::File() || file.isDirectory() ||
        !file.getParentDirectory().createDirectory())
        return false;

    juce::MemoryOutputStream bytes;
    bytes.writeInt(compressedMagic);
    {
        juce::GZIPCompressorOutputStream zipped(bytes, 9);
        const auto& properties = getAllProperties();
        zipped.writeInt(properties.size());
        for (int i = 0; i < properties.size(); ++i)
        {
            zipped.writeString(properties.getAllKeys()[i]);
            zipped.writeString(properties.getAllValues()[i]);
        }
    }

    const juce::TemporaryFile temporary(file);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (!out.openedOk() || !out.write(bytes.getData(), bytes.getDataSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    if (!temporary.overwriteTargetFileWithTemporary())
        return false;

    needsWriting = false;
    return true;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock lock(getLock());
    return !needsWriting || save();
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock lock(getLock());
    return needsWriting;
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;
    if (options.millisecondsBeforeSaving > 0)
        startTimer(options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}
