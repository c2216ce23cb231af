/*
 * Tests a strict reader for XML from outside the program and uses juce::parseXML as the reference
 * for what a valid document yields. Valid documents must parse to trees equivalent to JUCE's,
 * while each hostile variant and each malformed tag must be refused by both checkOutsideXml and
 * parseOutsideXml. OutsideXmlLimits holds the caller's caps, with byte size first and depth
 * second. readRegularFile and parseOutsideXmlFile read only regular files within the size cap.
 */
#include "platform/OutsideXml.h"
#include "tests/support/HostileXml.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

using nerrow::OutsideXmlLimits;
using nerrow::test::TempFolder;

namespace
{

const std::string smallDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<map mode=\"Cubase\" name=\"Caf\xC3\xA9 &amp; bar\">\n"
                                  "  <controls><control id=\"1\" chan='2'/></controls>\n"
                                  "</map>\n";

// Builds depth nested e elements, for example nested(2) is <e><e></e></e>, to probe the depth cap.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

} // namespace

TEST(OutsideXml, ValidDocumentsParseAsJuceParsesThem)
{
    const std::string cases[] = {
        smallDocument,
        "<firmwares><firmware pid=\"133\" fw=\"a b.bin\"/></firmwares>",
        "  <?xml version=\"1.0\"?><!-- made by hand --><a><![CDATA[<x>]]><b/></a><!-- end -->",
        "<a x = \"1\"\ty='&lt;2&gt;'>text &#65; \xF0\x9F\x8E\xB9</a>",
        nested(OutsideXmlLimits().maxDepth),
        // Text: runs that are all white space (references too) are dropped, a run goes on past
        // a comment, line ends become line feeds, each CDATA section stands alone, even empty.
        "<a>\n  <b/>\t&#32;<c/> x <!-- c --> y \r\n z\r<d/>&#13;</a>",
        "<a> <![CDATA[]]>t<![CDATA[ <b> ]]><!-- c --><![CDATA[u]]> </a>",
        "<p:a p:b=\"&quot;&apos;&#x1F3B9;\" c='\"'>&amp;&lt;</p:a>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a/>\n<!-- after -->\n",
    };

    for (const auto& text : cases)
    {
        // Both parsers get the same bytes. Passing false to isEquivalentTo makes attribute order
        // count as well.
        const auto parsed = nerrow::parseOutsideXml(text.data(), text.size());
        ASSERT_NE(parsed, nullptr) << text;
        const auto fromJuce =
            juce::parseXML(juce::String::fromUTF8(text.data(), (int) text.size()));
        ASSERT_NE(fromJuce, nullptr) << text;
        EXPECT_TRUE(parsed->isEquivalentTo(fromJuce.get(), false)) << text;
    }

    // A byte order mark, which JUCE's file reader drops, is dropped too.
    const auto marked = "\xEF\xBB\xBF" + smallDocument;
    const auto withMark = nerrow::parseOutsideXml(marked.data(), marked.size());
    ASSERT_NE(withMark, nullptr);
    EXPECT_TRUE(withMark->isEquivalentTo(juce::parseXML(smallDocument).get(), false));
}

TEST(OutsideXml, RefusesEachAttackOnAValidDocument)
{
    for (const auto& hostile : nerrow::test::hostileVariantsOf(smallDocument))
    {
        // The checker and the parser must both refuse, so neither path accepts a hostile document.
        EXPECT_TRUE(nerrow::checkOutsideXml(hostile.text.data(), hostile.text.size()).failed())
            << hostile.name;
        EXPECT_EQ(nerrow::parseOutsideXml(hostile.text.data(), hostile.text.size()), nullptr)
            << hostile.name;
    }
}

TEST(OutsideXml, LimitsAreTheCallersToSet)
{
    const auto deep = nested(5);
    // nested(5) is 35 bytes and 5 deep. A depth cap of 5 passes and 4 fails, and a size cap of
    // exactly 35 passes while 34 fails.
    EXPECT_TRUE(nerrow::checkOutsideXml(deep.data(), deep.size(), {1024, 5}).wasOk());
    EXPECT_TRUE(nerrow::checkOutsideXml(deep.data(), deep.size(), {1024, 4}).failed());
    EXPECT_TRUE(nerrow::checkOutsideXml(deep.data(), deep.size(), {deep.size(), 5}).wasOk());
    EXPECT_TRUE(nerrow::checkOutsideXml(deep.data(), deep.size(), {deep.size() - 1, 5}).failed());

    // Element and attribute names count together, each once.
    const std::string named = "<a b=\"1\"><a b=\"2\" c=\"3\"/><d/></a>";
    // The distinct names are a, b, c and d, four in all, so a name cap of 4 passes and 3 fails.
    EXPECT_TRUE(nerrow::checkOutsideXml(named.data(), named.size(), {1024, 5, 5, 4}).wasOk());
    EXPECT_TRUE(nerrow::checkOutsideXml(named.data(), named.size(), {1024, 5, 5, 3}).failed());
}

TEST(OutsideXml, MalformedTagsAreRefused)
{
    // The cases cover misnested or extra end tags, attributes lacking a separating space, a value
    // or quotes, a raw < in a value, an unclosed comment or CDATA, a non-ASCII byte after a name,
    // an entity declaration and a space after <.
    const char* const cases[] = {
        "<a><b></a></b></a>",
        "<a></a></a>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b/>",
        "<a b=1/>",
        "<a b=\"<\"/>",
        "<a b=\"1/>",
        "<a><!-- open</a>",
        "<a><![CDATA[x</a>",
        "<a\xC2\xA0 b=\"1\"/>",
        "<a><!ENTITY x \"y\"></a>",
        "< a/>",
    };

    for (const auto* text : cases)
        EXPECT_TRUE(nerrow::checkOutsideXml(text, std::strlen(text)).failed()) << text;
}

TEST(OutsideXml, OnlyRegularFilesWithinTheCapAreRead)
{
    TempFolder temp;
    const auto exact = temp.getChildFile("exact.xml");
    const auto larger = temp.getChildFile("larger.xml");
    const auto fifo = temp.getChildFile("fifo");
    // exact.xml holds 11 bytes and larger.xml holds 12, so with a cap of 11 only the first is
    // read.
    ASSERT_TRUE(exact.replaceWithText("<a>1234</a>"));
    ASSERT_TRUE(larger.replaceWithText("<a>12345</a>"));
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const struct
    {
        juce::File file;
        bool readable;
    } cases[] = {
        {exact, true},
        {larger, false},
        {fifo, false},
        {temp.getFolder(), false},
        {juce::File("/dev/zero"), false},
        {temp.getChildFile("missing"), false},
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock contents;
        // The fifo, the folder, /dev/zero and the missing file are all refused whatever their
        // content.
        EXPECT_EQ(nerrow::readRegularFile(c.file, 11, contents), c.readable)
            << c.file.getFullPathName();
        // parseOutsideXmlFile must follow the same file rule and return nullptr wherever reading
        // is refused.
        EXPECT_EQ(nerrow::parseOutsideXmlFile(c.file, {11, 32}) != nullptr, c.readable)
            << c.file.getFullPathName();
    }
}
