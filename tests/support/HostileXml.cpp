#include "tests/support/HostileXml.h"

namespace nerrow::test
{

namespace
{

size_t rootContentStart(const std::string& doc)
{
    size_t pos = 0;
    while ((pos = doc.find('<', pos)) != std::string::npos)
    {
        if (doc.compare(pos, 2, "<?") != 0 && doc.compare(pos, 2, "<!") != 0)
            return doc.find('>', pos) + 1;
        ++pos;
    }
    return std::string::npos;
}

size_t rootStart(const std::string& doc)
{
    const auto declaration = doc.rfind("?>", rootContentStart(doc));
    return declaration == std::string::npos ? 0 : declaration + 2;
}

std::string insertInRoot(const std::string& doc, const std::string& content)
{
    auto copy = doc;
    copy.insert(rootContentStart(doc), content);
    return copy;
}

std::string withDoctype(const std::string& doc, const std::string& doctype,
                        const std::string& content)
{
    auto copy = insertInRoot(doc, content);
    copy.insert(rootStart(doc), doctype);
    return copy;
}

std::string repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Empty elements, each of a name of its own.
std::string differentNames(int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += "<n" + std::to_string(i) + "/>";
    return result;
}

} // namespace

std::vector<HostileXml> hostileVariantsOf(const std::string& valid)
{
    const std::string billionLaughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
                                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                      "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                                      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>";

    auto duplicate = valid;
    duplicate.insert(rootContentStart(valid) - 1, " twice=\"1\" twice=\"200\"");

    // A reference whose ';' lies past its closing quote: a reader that runs on to the ';' reads
    // what follows as the rest of the tag, where a stricter one sees a comment.
    const auto rootTagEnd = rootContentStart(valid) - 1;
    const auto pastQuote = valid.substr(0, rootTagEnd) +
                           " q=\"&a\"><!--;\" twice=\"1\" twice=\"2\">-->" +
                           valid.substr(rootTagEnd + 1);

    // "&#x" cut off by the end of the document.
    const auto cutOff = valid.substr(0, rootContentStart(valid)) + "&#x";

    return {
        {"processing instruction in an element", insertInRoot(valid, "<?x?>y")},
        {"processing instruction before the root", withDoctype(valid, "<?x?>", "")},
        {"30000 nested elements",
         insertInRoot(valid, repeat("<c>", 30000) + repeat("</c>", 30000))},
        {"self-referencing entity",
         withDoctype(valid, "<!DOCTYPE r [<!ENTITY a \"&a;\">]>", "&a;")},
        {"six nested entities", withDoctype(valid, billionLaughs, "&f;")},
        {"document type reading /dev/zero",
         withDoctype(valid, "<!DOCTYPE r SYSTEM \"/dev/zero\">", "")},
        {"entity naming a local file",
         withDoctype(valid, "<!DOCTYPE r [<!ENTITY f SYSTEM \"/etc/passwd\">]>", "&f;")},
        {"byte 0xFF", insertInRoot(valid, "\xFF")},
        {"truncated sequence at the end", valid + "\xE2\x82"},
        {"overlong encoding", insertInRoot(valid, "\xC0\xBC")},
        {"NUL byte", insertInRoot(valid, std::string(1, '\0'))},
        {"attribute twice", duplicate},
        {"over 1 MiB", insertInRoot(valid, "<!--" + std::string(1 << 20, ' ') + "-->")},
        // JUCE pools every name in one sorted array: many names make building the tree slow.
        {"1025 different names", insertInRoot(valid, differentNames(1025))},
        // References that run past the end of a comment or a quote to their ';', or a "&#x" that
        // swallows the character after it, make a lenient reader take a comment for markup.
        {"entity reference running past a comment onto a processing instruction",
         insertInRoot(valid, "&a<!--;<?x?>-->")},
        {"character reference running past a comment onto 40 nested elements",
         insertInRoot(valid, "&#1<!--;" + repeat("<c>", 40) + repeat("</c>", 40) + "-->")},
        {"hexadecimal reference swallowing a comment's '<' before a processing instruction",
         insertInRoot(valid, "&#x<!--<?x?>-->")},
        {"reference running past its quote onto an attribute given twice", pastQuote},
        {"hexadecimal reference at the end of the document", cutOff},
    };
}

juce::MemoryBlock asBlock(const std::string& text)
{
    return {text.data(), text.size()};
}

} // namespace nerrow::test
