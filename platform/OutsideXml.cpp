#include "platform/OutsideXml.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nerrow
{

namespace
{

// Builds the tree from expat's events. Children are gathered per open element and put in place
// when it ends, since JUCE's element walks its whole child list to append one.
class TreeBuilder
{
public:
    explicit TreeBuilder(const OutsideXmlLimits& limitsToKeep)
        : limits(limitsToKeep), parser(XML_ParserCreate("UTF-8"))
    {
        if (parser == nullptr)
            return;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
        XML_SetCdataSectionHandler(parser, onCdataStart, onCdataEnd);
        XML_SetProcessingInstructionHandler(parser, onInstruction);
        XML_SetStartDoctypeDeclHandler(parser, onDoctype);
        XML_SetEntityDeclHandler(parser, onEntity);
    }

    ~TreeBuilder()
    {
        if (parser != nullptr)
            XML_ParserFree(parser);
    }

    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    juce::Result parse(std::string_view text)
    {
        if (parser == nullptr)
            return juce::Result::fail("No memory for the XML parser");
        if (XML_Parse(parser, text.data(), (int) text.size(), XML_TRUE) != XML_STATUS_OK)
        {
            if (refusal.isNotEmpty())
                return juce::Result::fail(refusal);
            return juce::Result::fail(juce::String(XML_ErrorString(XML_GetErrorCode(parser))) +
                                      " at line " +
                                      juce::String((juce::int64) XML_GetCurrentLineNumber(parser)));
        }
        return juce::Result::ok();
    }

    std::unique_ptr<juce::XmlElement> root;

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static TreeBuilder& of(void* data) { return *static_cast<TreeBuilder*>(data); }

    // Handlers can still be called for the token that was being read when parsing stopped.
    bool stopped() const { return refusal.isNotEmpty(); }

    void refuse(const char* why)
    {
        if (stopped())
            return;
        refusal = why;
        XML_StopParser(parser, XML_FALSE);
    }

    static constexpr const char* tooManyNames = "The document uses too many different names";

    // The name as an Identifier, made once for the document, since JUCE looks each one up in its
    // pool of names; null when it would be one different name too many.
    const juce::Identifier* identifierFor(const XML_Char* name)
    {
        auto found = names.find(name);
        if (found == names.end())
        {
            if ((int) names.size() >= limits.maxNames)
                return nullptr;
            found = names.emplace(name, juce::Identifier(juce::String::fromUTF8(name))).first;
        }
        return &found->second;
    }

    // A run of text is a text element unless it is all white space, as JUCE's reader has it.
    void endTextRun()
    {
        if (text.empty() || open.empty())
            return;
        auto run = juce::String::fromUTF8(text.data(), (int) text.size());
        text.clear();
        if (run.containsNonWhitespaceChars())
            open.back().children.emplace_back(juce::XmlElement::createTextElement(run));
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = of(data);
        if (self.stopped())
            return;
        if ((int) self.open.size() >= self.limits.maxDepth)
            return self.refuse("The elements are nested too deeply");

        const auto* tag = self.identifierFor(name);
        if (tag == nullptr)
            return self.refuse(tooManyNames);

        self.endTextRun();
        auto element = std::make_unique<juce::XmlElement>(*tag);
        for (int i = 0; attributes[i] != nullptr; i += 2)
        {
            if (i / 2 >= self.limits.maxAttributes)
                return self.refuse("An element holds too many attributes");
            const auto* attributeName = self.identifierFor(attributes[i]);
            if (attributeName == nullptr)
                return self.refuse(tooManyNames);
            element->setAttribute(*attributeName, juce::String::fromUTF8(attributes[i + 1]));
        }
        self.open.push_back({std::move(element), {}});
    }

    static void XMLCALL onEnd(void* data, const XML_Char*)
    {
        auto& self = of(data);
        if (self.stopped() || self.open.empty())
            return;

        self.endTextRun();
        auto closed = std::move(self.open.back());
        self.open.pop_back();
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement(child->release());

        if (self.open.empty())
            self.root = std::move(closed.element);
        else
            self.open.back().children.push_back(std::move(closed.element));
    }

    static void XMLCALL onText(void* data, const XML_Char* text, int length)
    {
        auto& self = of(data);
        if (!self.stopped())
            (self.inCdata ? self.cdata : self.text).append(text, (size_t) length);
    }

    static void XMLCALL onCdataStart(void* data)
    {
        auto& self = of(data);
        self.endTextRun();
        self.inCdata = true;
    }

    // Every section, even an empty one, is a text element of its own.
    static void XMLCALL onCdataEnd(void* data)
    {
        auto& self = of(data);
        self.inCdata = false;
        if (self.stopped() || self.open.empty())
            return;
        self.open.back().children.emplace_back(juce::XmlElement::createTextElement(
            juce::String::fromUTF8(self.cdata.data(), (int) self.cdata.size())));
        self.cdata.clear();
    }

    static void XMLCALL onInstruction(void* data, const XML_Char*, const XML_Char*)
    {
        of(data).refuse("Processing instructions are not accepted");
    }

    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int)
    {
        of(data).refuse("Document types are not accepted");
    }

    static void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int,
                                 const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        of(data).refuse("Entity declarations are not accepted");
    }

    const OutsideXmlLimits limits;
    XML_Parser parser;
    std::vector<OpenElement> open;
    std::unordered_map<std::string, juce::Identifier> names;
    std::string text;
    std::string cdata;
    bool inCdata = false;
    juce::String refusal;
};

// A UTF-8 byte order mark, then white space before the XML declaration: JUCE's reader passed
// over both, and expat wants the declaration first.
std::string_view withoutLeadingSpace(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const auto start = text.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

juce::Result parseInto(const void* data, size_t size, const OutsideXmlLimits& limits,
                       std::unique_ptr<juce::XmlElement>* result)
{
    if (size > limits.maxBytes)
        return juce::Result::fail("The document is larger than " +
                                  juce::String((juce::int64) limits.maxBytes) + " bytes");
    // Checked whole here, so that no declared encoding or byte order mark makes expat read the
    // bytes as anything but UTF-8.
    if (!isValidUtf8(data, size))
        return juce::Result::fail("The document is not valid UTF-8");

    TreeBuilder builder(limits);
    const auto parsed = builder.parse(withoutLeadingSpace({static_cast<const char*>(data), size}));
    if (parsed.wasOk() && result != nullptr)
        *result = std::move(builder.root);
    return parsed;
}

} // namespace

juce::Result checkOutsideXml(const void* data, size_t size, const OutsideXmlLimits& limits)
{
    return parseInto(data, size, limits, nullptr);
}

std::unique_ptr<juce::XmlElement> parseOutsideXml(const void* data, size_t size,
                                                  const OutsideXmlLimits& limits)
{
    std::unique_ptr<juce::XmlElement> root;
    parseInto(data, size, limits, &root);
    return root;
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
        // Room for the size it has and a byte more, which tells a file that grew since: that
        // one is read on, until one byte past maxBytes tells it is too large.
        contents.setSize((size_t) info.st_size + 1, false);
        size_t filled = 0;
        for (;;)
        {
            if (filled == contents.getSize())
            {
                if (filled > maxBytes)
                    break;
                contents.setSize(std::min(filled * 2, maxBytes + 1), false);
            }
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
