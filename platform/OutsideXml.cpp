#include "platform/OutsideXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <unordered_set>

namespace nerrow
{

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are kept to ASCII, so that no character JUCE takes for white space can hide inside one
// and make two attributes look different here and the same there.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-';
}

// Walks the tags once, the way JUCE's reader will, without recursion.
class TagScanner
{
public:
    TagScanner(std::string_view textToScan, int maxDepthAllowed)
        : text(textToScan), maxDepth(maxDepthAllowed)
    {
    }

    juce::Result scan()
    {
        skipDeclaration();

        while (pos < text.size())
        {
            if (text[pos] != '<')
            {
                const auto next = text.find('<', pos);
                pos = next == std::string_view::npos ? text.size() : next;
                continue;
            }

            const auto result = scanMarkup();
            if (result.failed())
                return result;
        }

        return juce::Result::ok();
    }

private:
    static juce::Result fail(const char* why) { return juce::Result::fail(why); }

    bool startsWith(std::string_view prefix) const
    {
        return text.compare(pos, prefix.size(), prefix) == 0;
    }

    // Moves past the end marker; false when there is none.
    bool skipPast(std::string_view marker)
    {
        const auto found = text.find(marker, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + marker.size();
        return true;
    }

    void skipSpace()
    {
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
    }

    std::string_view readName()
    {
        const auto start = pos;
        while (pos < text.size() && isNameChar(text[pos]))
            ++pos;
        return text.substr(start, pos - start);
    }

    void skipDeclaration()
    {
        skipSpace();
        const auto afterSpace = pos;
        if (startsWith("<?xml") && pos + 5 < text.size() &&
            (isSpace(text[pos + 5]) || text[pos + 5] == '?') && skipPast("?>"))
            return;
        pos = afterSpace;
    }

    juce::Result scanMarkup()
    {
        if (startsWith("<!--"))
            return skipPast("-->") ? juce::Result::ok() : fail("A comment does not end");
        if (startsWith("<![CDATA["))
        {
            if (depth == 0)
                return fail("Character data outside the document element");
            return skipPast("]]>") ? juce::Result::ok() : fail("Character data does not end");
        }
        if (startsWith("<!"))
            return fail("Document types and declarations are not accepted");
        if (startsWith("<?"))
            return fail("Processing instructions are not accepted");
        if (startsWith("</"))
            return scanEndTag();
        return scanStartTag();
    }

    juce::Result scanEndTag()
    {
        pos += 2;
        if (--depth < 0)
            return fail("An end tag without its start");
        if (readName().empty())
            return fail("An end tag without a name");
        skipSpace();
        if (pos >= text.size() || text[pos] != '>')
            return fail("An end tag does not end");
        ++pos;
        return juce::Result::ok();
    }

    juce::Result scanStartTag()
    {
        ++pos;
        if (readName().empty())
            return fail("A tag without a name");

        std::unordered_set<std::string_view> attributes;
        for (;;)
        {
            const auto beforeSpace = pos;
            skipSpace();
            if (pos >= text.size())
                return fail("A tag does not end");

            if (text[pos] == '>')
            {
                ++pos;
                if (++depth > maxDepth)
                    return fail("The elements are nested too deeply");
                return juce::Result::ok();
            }

            if (startsWith("/>"))
            {
                pos += 2;
                return juce::Result::ok();
            }

            if (pos == beforeSpace)
                return fail("An attribute without space before it");

            const auto name = readName();
            if (name.empty())
                return fail("A character that does not belong in a tag");
            if (!attributes.insert(name).second)
                return fail("An attribute appears twice in one element");

            skipSpace();
            if (pos >= text.size() || text[pos] != '=')
                return fail("An attribute without a value");
            ++pos;
            skipSpace();
            if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\''))
                return fail("An attribute value without quotes");

            const auto quote = text[pos++];
            const auto close = text.find(quote, pos);
            if (close == std::string_view::npos)
                return fail("An attribute value does not end");
            if (text.substr(pos, close - pos).find('<') != std::string_view::npos)
                return fail("An attribute value holds a '<'");
            pos = close + 1;
        }
    }

    std::string_view text;
    size_t pos = 0;
    int depth = 0;
    const int maxDepth;
};

// The UTF-8 byte order mark that JUCE's file reader would drop.
std::string_view withoutByteOrderMark(std::string_view text)
{
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

} // namespace

bool isValidUtf8(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;

    while (i < size)
    {
        const auto lead = bytes[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int length = 0;
        juce::uint32 value = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            value = lead & 0x1Fu;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            value = lead & 0x0Fu;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            value = lead & 0x07u;
        }
        else
        {
            return false;
        }

        if (size - i < (size_t) length)
            return false;

        for (int k = 1; k < length; ++k)
        {
            const auto next = bytes[i + (size_t) k];
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3Fu);
        }

        const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        if (overlong || surrogate || value > 0x10FFFF)
            return false;

        i += (size_t) length;
    }

    return true;
}

juce::Result checkOutsideXml(const void* data, size_t size, const OutsideXmlLimits& limits)
{
    if (size > limits.maxBytes)
        return juce::Result::fail("The document is larger than " +
                                  juce::String((juce::int64) limits.maxBytes) + " bytes");
    if (!isValidUtf8(data, size))
        return juce::Result::fail("The document is not valid UTF-8");

    const std::string_view text(static_cast<const char*>(data), size);
    return TagScanner(withoutByteOrderMark(text), limits.maxDepth).scan();
}

std::unique_ptr<juce::XmlElement> parseOutsideXml(const void* data, size_t size,
                                                  const OutsideXmlLimits& limits)
{
    if (checkOutsideXml(data, size, limits).failed())
        return nullptr;

    const auto text = withoutByteOrderMark({static_cast<const char*>(data), size});
    return juce::parseXML(juce::String::fromUTF8(text.data(), (int) text.size()));
}

std::unique_ptr<juce::XmlElement> parseOutsideXml(const juce::String& text,
                                                  const OutsideXmlLimits& limits)
{
    const auto utf8 = text.toUTF8();
    return parseOutsideXml(utf8.getAddress(), utf8.sizeInBytes() - 1, limits);
}

bool readRegularFile(const juce::File& file, size_t maxBytes, juce::MemoryBlock& contents)
{
    // Non-blocking, so that opening a pipe cannot wait for a writer.
    const int fd =
        ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;

    struct stat info
    {
    };
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              (juce::uint64) info.st_size <= maxBytes;

    if (ok)
    {
        // One byte more than allowed tells a file that grew since.
        contents.setSize(maxBytes + 1, false);
        size_t filled = 0;
        while (filled < contents.getSize())
        {
            const auto count = ::read(fd, static_cast<char*>(contents.getData()) + filled,
                                      contents.getSize() - filled);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
            {
                ok = count == 0;
                break;
            }
            filled += (size_t) count;
        }
        ok = ok && filled <= maxBytes;
        contents.setSize(ok ? filled : 0, false);
    }

    ::close(fd);
    return ok;
}

std::unique_ptr<juce::XmlElement> parseOutsideXmlFile(const juce::File& file,
                                                      const OutsideXmlLimits& limits)
{
    juce::MemoryBlock contents;
    if (!readRegularFile(file, limits.maxBytes, contents))
        return nullptr;
    return parseOutsideXml(contents.getData(), contents.getSize(), limits);
}

} // namespace nerrow
