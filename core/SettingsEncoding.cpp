#include "core/SettingsEncoding.h"
#include "interp/SharedObjects.h"

#include "platform/OutsideXml.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>

namespace
{

// JUCE's own names for its forms.
const int binaryMagic = (int) juce::ByteOrder::makeInt('P', 'R', 'O', 'P');
const int compressedMagic = (int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P');
const char* const xmlFileTag = "PROPERTIES";
const char* const xmlValueTag = "VALUE";
const char* const xmlNameAttribute = "name";
const char* const xmlValueAttribute = "val";

// SipHash-2-4 with a key chosen at random for this run: a file cannot be made whose keys all
// fall into one bucket of the table below, which would make reading it quadratic again.
class KeyHash
{
public:
    size_t operator()(const std::string& text) const
    {
        static const auto key = []
        {
            std::random_device random;
            std::uint64_t words[2];
            for (auto& word : words)
                word = ((std::uint64_t) random() << 32) ^ random();
            return std::pair(words[0], words[1]);
        }();
        return (size_t) sipHash(key.first, key.second, text.data(), text.size());
    }

private:
    static std::uint64_t rotate(std::uint64_t x, int bits)
    {
        return (x << bits) | (x >> (64 - bits));
    }

    static std::uint64_t sipHash(std::uint64_t k0, std::uint64_t k1, const char* data, size_t size)
    {
        std::uint64_t v[] = {k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull,
                             k0 ^ 0x6c7967656e657261ull, k1 ^ 0x7465646279746573ull};
        const auto rounds = [&v](int count)
        {
            for (int i = 0; i < count; ++i)
            {
                v[0] += v[1];
                v[1] = rotate(v[1], 13) ^ v[0];
                v[0] = rotate(v[0], 32);
                v[2] += v[3];
                v[3] = rotate(v[3], 16) ^ v[2];
                v[0] += v[3];
                v[3] = rotate(v[3], 21) ^ v[0];
                v[2] += v[1];
                v[1] = rotate(v[1], 17) ^ v[2];
                v[2] = rotate(v[2], 32);
            }
        };
        const auto word = [data](size_t from, size_t count)
        {
            std::uint64_t m = 0;
            for (size_t i = 0; i < count; ++i)
                m |= (std::uint64_t)(unsigned char) data[from + i] << (8 * i);
            return m;
        };

        const size_t whole = size - size % 8;
        for (size_t pos = 0; pos < whole; pos += 8)
        {
            const auto m = word(pos, 8);
            v[3] ^= m;
            rounds(2);
            v[0] ^= m;
        }
        const auto last = word(whole, size % 8) | (std::uint64_t) size << 56;
        v[3] ^= last;
        rounds(2);
        v[0] ^= last;
        v[2] ^= 0xff;
        rounds(4);
        return v[0] ^ v[1] ^ v[2] ^ v[3];
    }
};

// JUCE's characters that its XML writer puts as they are; every other one it escapes.
bool isWrittenAsItIs(juce::juce_wchar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c < 128 && std::strchr(" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr && c != 0);
}

void writeEscaped(juce::OutputStream& out, const juce::String& text, bool escapeLineEnds)
{
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isWrittenAsItIs(c))
            out << (char) c;
        else if (c == '&')
            out << "&amp;";
        else if (c == '"')
            out << "&quot;";
        else if (c == '>')
            out << "&gt;";
        else if (c == '<')
            out << "&lt;";
        else if ((c == '\n' || c == '\r') && !escapeLineEnds)
            out << (char) c;
        else
            out << "&#" << (int) c << ';';
    }
}

void writeSingleLine(juce::OutputStream& out, const juce::XmlElement& element)
{
    if (element.isTextElement())
    {
        writeEscaped(out, element.getText(), false);
        return;
    }
    out << '<' << element.getTagName();
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        out << ' ' << element.getAttributeName(i) << "=\"";
        writeEscaped(out, element.getAttributeValue(i), true);
        out << '"';
    }
    if (element.getFirstChildElement() == nullptr)
    {
        out << "/>";
        return;
    }
    out << '>';
    for (const auto* child : element.getChildIterator())
        writeSingleLine(out, *child);
    out << "</" << element.getTagName() << '>';
}

// The element as one line of XML, as JUCE's XmlElement::toString with a single-line format
// writes it where it can: that writes an element that follows text indented, and so crashes on
// its null line end when the element holds another or its attributes pass 60 characters.
juce::String singleLineText(const juce::XmlElement& element)
{
    juce::MemoryOutputStream out;
    writeSingleLine(out, element);
    return out.toUTF8();
}

// Gathers values as juce::StringPairArray::set does (a key again keeps its place and takes the
// later value), finding each key in a hash table instead of searching all the keys so far.
class ValueCollector
{
public:
    ValueCollector(bool ignoreCaseToUse, SettingsValues& valuesToFill)
        : ignoreCase(ignoreCaseToUse), values(valuesToFill)
    {
    }

    void set(const juce::String& key, const juce::String& value)
    {
        // JUCE's case-blind comparison compares characters by their upper case.
        const auto normal = ignoreCase ? key.toUpperCase() : key;
        const auto [place, added] = places.try_emplace(normal.toStdString(), values.keys.size());
        if (added)
        {
            values.keys.add(key);
            values.values.add(value);
        }
        else
            values.values.set(place->second, value);
    }

private:
    const bool ignoreCase;
    SettingsValues& values;
    std::unordered_map<std::string, int, KeyHash> places;
};

// The binary form after its magic number: a count of 0 or more, exactly that many key and value
// texts, each ended by a NUL, keys not empty, and nothing after them.
bool readBinaryValues(const char* data, size_t size, ValueCollector& values)
{
    if (size < 4)
        return false;
    const auto count = (int) juce::ByteOrder::littleEndianInt(data);
    if (count < 0)
        return false;
    size_t pos = 4;

    const auto readText = [&](juce::String& text)
    {
        const auto* start = data + pos;
        const auto* nul = static_cast<const char*>(std::memchr(start, 0, size - pos));
        if (nul == nullptr)
            return false;
        const auto length = (size_t) (nul - start);
        pos += length + 1;
        if (!nerrow::isValidUtf8(start, length))
            return false;
        text = juce::String::fromUTF8(start, (int) length);
        return true;
    };

    // Each pair takes two bytes at least, so a count past the bytes ends at the bytes.
    for (int i = 0; i < count; ++i)
    {
        juce::String key, value;
        if (!readText(key) || key.isEmpty() || !readText(value))
            return false;
        values.set(key, value);
    }
    return pos == size;
}

// Inflates a zlib stream that must end where the bytes end, into out, or with out null into
// nothing, only to check it and count what it inflates to. False for a damaged stream, a wrong
// check value, a stream cut short or followed by more bytes, and for more than maxBytes.
bool inflateExactly(const char* data, size_t size, size_t maxBytes, size_t& inflated, char* out)
{
    z_stream stream{};
    if (inflateInit2(&stream, MAX_WBITS) != Z_OK)
        return false;

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = (uInt) size;
    char scratch[65536];
    int result = Z_OK;
    while (result == Z_OK)
    {
        const auto room = out != nullptr ? maxBytes - stream.total_out : sizeof(scratch);
        stream.next_out =
            reinterpret_cast<Bytef*>(out != nullptr ? out + stream.total_out : scratch);
        // One byte more than allowed tells a stream that inflates past it.
        stream.avail_out = (uInt) std::min<size_t>(room + 1, sizeof(scratch));
        result = inflate(&stream, Z_NO_FLUSH);
        if (stream.total_out > maxBytes)
            result = Z_BUF_ERROR;
    }
    inflated = stream.total_out;
    const bool ok = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return ok;
}

bool readCompressedValues(const char* data, size_t size, ValueCollector& values)
{
    // A first pass keeps nothing, so that a stream inflating past the limit costs no memory.
    size_t inflatedSize = 0;
    if (!inflateExactly(data, size, largestSettingsBytes, inflatedSize, nullptr))
        return false;
    juce::HeapBlock<char> inflated(inflatedSize + 1);
    size_t again = 0;
    return inflateExactly(data, size, inflatedSize, again, inflated.get()) &&
           readBinaryValues(inflated.get(), inflatedSize, values);
}

// The XML form, within the limits of all outside XML: only VALUE elements in PROPERTIES, each
// with a name and either one child element or a "val" attribute.
bool readXmlValues(const char* data, size_t size, ValueCollector& values)
{
    const auto document = nerrow::parseOutsideXml(data, size);
    if (document == nullptr || !document->hasTagName(xmlFileTag) ||
        document->getNumAttributes() != 0)
        return false;

    for (const auto* value : document->getChildIterator())
    {
        if (!value->hasTagName(xmlValueTag))
            return false;
        const auto name = value->getStringAttribute(xmlNameAttribute);
        const auto* child = value->getFirstChildElement();
        const bool hasValueAttribute = value->hasAttribute(xmlValueAttribute);
        if (name.isEmpty() || value->getNumAttributes() != (hasValueAttribute ? 2 : 1) ||
            (child != nullptr) == hasValueAttribute ||
            (child != nullptr && (child->isTextElement() || child->getNextElement() != nullptr)))
            return false;
        values.set(name, child != nullptr ? singleLineText(*child)
                                          : value->getStringAttribute(xmlValueAttribute));
    }
    return true;
}

void writeBinaryValues(juce::OutputStream& out, const juce::StringPairArray& values)
{
    out.writeInt(values.size());
    for (int i = 0; i < values.size(); ++i)
    {
        out.writeString(values.getAllKeys()[i]);
        out.writeString(values.getAllValues()[i]);
    }
}

// JUCE's writer stores a value that its reader takes for XML as an element; here only one that
// outside XML reads back as the same text is, since JUCE's reader never sees these values.
std::unique_ptr<juce::XmlElement> asElement(const juce::String& value)
{
    auto element = nerrow::parseOutsideXml(value);
    if (element == nullptr || singleLineText(*element) != value)
        return nullptr;
    return element;
}

void writeXmlValues(juce::OutputStream& out, const juce::StringPairArray& values)
{
    juce::XmlElement document(xmlFileTag);
    // Built from the last, since adding a child at the end walks all the children before it.
    for (int i = values.size(); --i >= 0;)
    {
        auto* value = new juce::XmlElement(xmlValueTag);
        document.prependChildElement(value);
        value->setAttribute(xmlNameAttribute, values.getAllKeys()[i]);
        if (auto element = asElement(values.getAllValues()[i]))
            value->addChildElement(element.release());
        else
            value->setAttribute(xmlValueAttribute, values.getAllValues()[i]);
    }
    document.writeTo(out);
}

} // namespace

bool readSettingsBytes(const void* bytes, size_t size, bool ignoreCaseOfKeys,
                       SettingsValues& values, SettingsForm& form)
{
    values = {};
    if (size > largestSettingsBytes)
        return false;
    const auto* data = static_cast<const char*>(bytes);
    const int magic = size >= 4 ? (int) juce::ByteOrder::littleEndianInt(data) : 0;
    ValueCollector collector(ignoreCaseOfKeys, values);
    bool read = false;
    if (magic == compressedMagic)
    {
        form = juce::PropertiesFile::storeAsCompressedBinary;
        read = readCompressedValues(data + 4, size - 4, collector);
    }
    else if (magic == binaryMagic)
    {
        form = juce::PropertiesFile::storeAsBinary;
        read = readBinaryValues(data + 4, size - 4, collector);
    }
    else
    {
        form = juce::PropertiesFile::storeAsXML;
        read = readXmlValues(data, size, collector);
    }

    if (!read)
        values = {};
    return read;
}

juce::MemoryBlock writeSettingsBytes(const juce::StringPairArray& values, SettingsForm form)
{
    juce::MemoryOutputStream out;
    if (form == juce::PropertiesFile::storeAsXML)
        writeXmlValues(out, values);
    else if (form == juce::PropertiesFile::storeAsBinary)
    {
        out.writeInt(binaryMagic);
        writeBinaryValues(out, values);
    }
    else
    {
        out.writeInt(compressedMagic);
        juce::GZIPCompressorOutputStream zipped(out, 9);
        writeBinaryValues(zipped, values);
    }
    return out.getMemoryBlock();
}

void takeSettingsValues(SettingsValues&& values, juce::StringPairArray& into)
{
    // Its arrays are reached only as const: they belong to an array that is not, so giving them
    // the distinct keys and their values directly is sound, and keeps the two in step.
    into.clear();
    const_cast<juce::StringArray&>(into.getAllKeys()) = std::move(values.keys);
    const_cast<juce::StringArray&>(into.getAllValues()) = std::move(values.values);
}
