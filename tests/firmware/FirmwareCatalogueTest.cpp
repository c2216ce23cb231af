/*
 * Runs fetchFirmwareCatalogue against a local CatalogueServer whose rules inject faults. Each
 * fetch is a reachability probe, retried up to three times with message-loop waits, followed by a
 * separate read of the document. Products 94 and 130 read a special document. A successful fetch
 * replaces the caller's tree with the document root and keeps only that product's entries, in
 * document order. Faults and hostile documents return one of two error texts and leave the tree as
 * it was.
 */
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"
#include "platform/Clock.h"
#include "platform/RealClock.h"
#include "tests/support/CatalogueServer.h"
#include "tests/support/HostileXml.h"

#include <gtest/gtest.h>

#include <vector>

using nerrow::test::CatalogueServer;
using quorvale::fetchFirmwareCatalogue;

namespace
{

// The text expected when the probe fails, or when it is redirected off the base address or away
// from http.
const char* const unavailable = "The firmware server is currently unavailable.";
// The text expected when the probe succeeds but the document read fails or the body cannot be
// parsed.
const char* const connectionError = "Error connecting to server";

// Two entries for product 133, with a product 134 entry and a non-numeric pid between them. The
// second 133 entry carries a child element, which must survive the filtering.
const char* const mixedCatalogue = R"(<?xml version="1.0"?>
<catalogue>
  <firmware pid="133" name="Tessark 4S" version="1.05" fw="t/Tessark_4S_1.05.bin" notes="old"/>
  <firmware pid="134" name="Tessark 6S" version="1.05" fw="t/Tessark_6S_1.05.bin"/>
  <firmware pid="abc" name="Broken" version="0" fw="broken.bin"/>
  <firmware pid="133" name="Tessark 4S" version="1.06" fw="t/Tessark_4S_1.06.bin"><extra/></firmware>
</catalogue>
)";

// Real waits, each one recorded.
class RecordingClock : public nerrow::Clock
{
public:
    double nowMs() override { return real.nowMs(); }
    void sleep(int ms) override { real.sleep(ms); }
    // Only message-loop waits are recorded. Plain sleeps are passed through unseen, so the probe
    // test proves that its retries wait on the loop.
    void runMessageLoop(int ms) override
    {
        loopWaits.push_back(ms);
        real.runMessageLoop(ms);
    }

    std::vector<int> loopWaits;

private:
    nerrow::RealClock real;
};

juce::StringArray versionsOf(const juce::ValueTree& firmwares)
{
    juce::StringArray versions;
    for (const auto& entry : firmwares)
        versions.add(entry["version"].toString());
    return versions;
}

// A server holding both documents, pointed at by the program.
struct CatalogueFixture
{
    // Also points the program's global server base URL at this server. That setting outlives the
    // fixture, so every test sets it again.
    explicit CatalogueFixture(const juce::StringArray& rules = {}) : server(rules)
    {
        server.writeFile("firmware.xml", mixedCatalogue);
        server.writeFile("firmware-special.xml",
                         R"(<c><e pid="94" name="Halvet Pro X" version="2.1" fw="h.bin"/>)"
                         R"(<e pid="130" name="Halvet Pro XS" version="3.0" fw="hs.bin"/></c>)");
        quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());
    }

    CatalogueServer server;
};

} // namespace

TEST(FirmwareCatalogue, KeepsTheProductsEntriesInDocumentOrder)
{
    CatalogueFixture fixture;
    ASSERT_TRUE(fixture.server.isRunning());

    juce::ValueTree firmwares("firmwares");
    const auto result = fetchFirmwareCatalogue(133, firmwares);

    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    // The tree takes the document root's type, "catalogue", instead of keeping "firmwares". This
    // shows that it was replaced rather than filled.
    EXPECT_EQ(firmwares.getType().toString(), "catalogue");
    EXPECT_EQ(versionsOf(firmwares), juce::StringArray({"1.05", "1.06"}));
    EXPECT_EQ(firmwares.getChild(0)["fw"].toString(), "t/Tessark_4S_1.05.bin");
    EXPECT_EQ(firmwares.getChild(0)["notes"].toString(), "old");
    // The nested element of the 1.06 entry is kept.
    EXPECT_EQ(firmwares.getChild(1).getNumChildren(), 1);

    // The probe and the read are separate requests.
    EXPECT_EQ(fixture.server.getRequests(),
              juce::StringArray({"GET /firmware.xml", "GET /firmware.xml"}));
}

// readFirmwareCatalogue is given an in-memory document, so no server is involved. In the third
// case, pid ' 133' with a leading space still matches and yields version "2", while '1330' and
// '134' are dropped. The result is 1, 2, 3.
TEST(FirmwareCatalogue, FilterKeepsTheProductsEntriesInOrderWhereverTheyStand)
{
    const struct
    {
        const char* entries;
        juce::StringArray versions;
    } cases[] = {
        {"<e pid='1' version='a'/><e version='b'/><e pid='133' version='1'/>"
         "<e pid='133' version='2'/>",
         {"1", "2"}},
        {"<e pid='133' version='1'/><e pid='133' version='2'/><e pid='1' version='a'/>",
         {"1", "2"}},
        {"<e pid='1' version='a'/><e pid='133' version='1'/><e pid='134' version='b'/>"
         "<e pid=' 133' version='2'/><e pid='1330' version='c'/><e pid='133' version='3'/>",
         {"1", "2", "3"}},
        {"<e pid='133' version='1'/><e pid='133' version='2'><extra/></e>", {"1", "2"}},
    };

    for (const auto& c : cases)
    {
        const auto text = std::string("<catalogue note='kept'>") + c.entries + "</catalogue>";
        juce::ValueTree firmwares("firmwares");
        const auto result =
            quorvale::readFirmwareCatalogue(nerrow::test::asBlock(text), 133, firmwares);

        ASSERT_TRUE(result.wasOk()) << c.entries << ": " << result.getErrorMessage();
        EXPECT_EQ(versionsOf(firmwares), c.versions) << c.entries;
        // Attributes on the root are kept after filtering.
        EXPECT_EQ(firmwares["note"].toString(), "kept") << c.entries;
        // Kept entries hang directly under the returned tree, not under a leftover copy of the
        // document.
        for (const auto& entry : firmwares)
            EXPECT_EQ(entry.getParent(), firmwares) << c.entries;
    }
}

TEST(FirmwareCatalogue, OnlyProducts94And130ReadTheSpecialDocument)
{
    CatalogueFixture fixture;
    ASSERT_TRUE(fixture.server.isRunning());

    const struct
    {
        int productId;
        const char* document;
        const char* version;
    } cases[] = {{94, "/firmware-special.xml", "2.1"},
                 {130, "/firmware-special.xml", "3.0"},
                 {133, "/firmware.xml", "1.05"},
                 {134, "/firmware.xml", "1.05"}};

    // The server's request log is never cleared, so the expected count grows by two per product,
    // one probe and one read. The last two entries must both name that product's document.
    int expectedRequests = 0;
    for (const auto& c : cases)
    {
        juce::ValueTree firmwares("firmwares");
        const auto result = fetchFirmwareCatalogue(c.productId, firmwares);
        ASSERT_TRUE(result.wasOk()) << c.productId << ": " << result.getErrorMessage();
        EXPECT_EQ(firmwares.getChild(0)["version"].toString(), c.version) << c.productId;

        expectedRequests += 2;
        const auto requests = fixture.server.getRequests();
        ASSERT_EQ(requests.size(), expectedRequests);
        EXPECT_EQ(requests[expectedRequests - 1], juce::String("GET ") + c.document);
        EXPECT_EQ(requests[expectedRequests - 2], juce::String("GET ") + c.document);
    }
}

// Unknown ids fail before any request is made, and the caller's tree keeps its type.
TEST(FirmwareCatalogue, UnknownProductNeverContactsTheServer)
{
    CatalogueFixture fixture;
    ASSERT_TRUE(fixture.server.isRunning());

    for (int productId : {2000, -1})
    {
        juce::ValueTree firmwares("firmwares");
        const auto result = fetchFirmwareCatalogue(productId, firmwares);
        EXPECT_EQ(result.getErrorMessage(), "Cannot fetch firmware details for Unknown product");
        EXPECT_EQ(firmwares.getType().toString(), "firmwares");
    }
    EXPECT_TRUE(fixture.server.getRequests().isEmpty());
}

// Unlike a server fault, a product with no entry still gets the tree replaced by the emptied
// catalogue along with the error. Product 0 instead matches the entry whose pid is "abc".
TEST(FirmwareCatalogue, ProductWithoutEntryGetsTheEmptiedDocumentTree)
{
    CatalogueFixture fixture;
    ASSERT_TRUE(fixture.server.isRunning());

    // Entries whose "pid" is no number count as product 0.
    for (int productId : {135, 0})
    {
        juce::ValueTree firmwares("firmwares");
        const auto result = fetchFirmwareCatalogue(productId, firmwares);
        if (productId == 0)
        {
            ASSERT_TRUE(result.wasOk());
            EXPECT_EQ(firmwares.getChild(0)["name"].toString(), "Broken");
            continue;
        }
        EXPECT_EQ(result.getErrorMessage(),
                  "No firmware matches in the server, please try again manually!");
        EXPECT_EQ(firmwares.getType().toString(), "catalogue");
        EXPECT_EQ(firmwares.getNumChildren(), 0);
    }
}

// requests counts every request the server saw. "probe 404" fails all three probe attempts and
// never reads, which makes 3. "probe fails twice" makes two failed probes, one good probe and one
// read, which makes 4. "one redirect" follows the redirect in both probe and read, which makes 2 +
// 2. A redirect to ftp or off the base address ends each probe attempt at its first request. Rules
// marked #2 hit only the read.
TEST(FirmwareCatalogue, ServerFaultsGiveTheirResultAndLeaveTheTreeAlone)
{
    const struct
    {
        const char* name;
        juce::StringArray rules;
        const char* document;
        const char* expected; // null: success
        int requests;
    } cases[] = {
        {"probe 404", {"/firmware.xml=status:404"}, mixedCatalogue, unavailable, 3},
        {"probe 500", {"/firmware.xml=status:500"}, mixedCatalogue, unavailable, 3},
        {"probe fails twice",
         {"/firmware.xml#1=status:500", "/firmware.xml#2=status:404"},
         mixedCatalogue,
         nullptr,
         4},
        {"too many redirects", {"/firmware.xml=redirect-loop"}, mixedCatalogue, unavailable, 18},
        {"one redirect", {"/firmware.xml=redirect:/moved.xml"}, mixedCatalogue, nullptr, 4},
        {"relative redirect", {"/firmware.xml=redirect:moved.xml"}, mixedCatalogue, nullptr, 4},
        {"Location as the first header",
         {"/firmware.xml=redirect-first:/moved.xml"},
         mixedCatalogue,
         nullptr,
         4},
        {"redirect to ftp",
         {"/firmware.xml=redirect:ftp://127.0.0.1/moved.xml"},
         mixedCatalogue,
         unavailable,
         3},
        {"redirect off the base address",
         {"/firmware.xml=redirect:http://localhost:1/moved.xml"},
         mixedCatalogue,
         unavailable,
         3},
        {"document redirected to ftp",
         {"/firmware.xml#2=redirect:ftp://127.0.0.1/moved.xml"},
         mixedCatalogue,
         connectionError,
         2},
        {"document 404", {"/firmware.xml#2=status:404"}, mixedCatalogue, connectionError, 2},
        {"document 500", {"/firmware.xml#2=status:500"}, mixedCatalogue, connectionError, 2},
        {"malformed XML", {}, "<catalogue><firmware pid=\"133\"></catalogue>", connectionError, 2},
        {"empty body", {}, "", connectionError, 2},
        {"short body", {"/firmware.xml#2=short:200"}, mixedCatalogue, connectionError, 2},
        {"largest length announced",
         {"/firmware.xml=length:9223372036854775807"},
         mixedCatalogue,
         connectionError,
         2},
        {"slow answer", {"/firmware.xml=delay:700"}, mixedCatalogue, nullptr, 2},
        {"no length", {"/firmware.xml=no-length"}, mixedCatalogue, nullptr, 2},
        {"stalled document", {"/firmware.xml#2=stall"}, mixedCatalogue, connectionError, 2},
        {"stalled in the body",
         {"/firmware.xml#2=stall-body:100"},
         mixedCatalogue,
         connectionError,
         2},
    };

    for (const auto& c : cases)
    {
        CatalogueServer server(c.rules);
        ASSERT_TRUE(server.isRunning()) << c.name;
        server.writeFile("firmware.xml", c.document);
        server.writeFile("moved.xml", mixedCatalogue);
        quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());

        juce::ValueTree firmwares("firmwares");
        // A marker child makes an untouched tree visible on failure: still type "firmwares" with
        // one child.
        firmwares.appendChild(juce::ValueTree("marker"), nullptr);
        const auto result = fetchFirmwareCatalogue(133, firmwares);

        if (c.expected == nullptr)
        {
            EXPECT_TRUE(result.wasOk()) << c.name << ": " << result.getErrorMessage();
            // On success the marker is gone, because the whole tree was replaced.
            EXPECT_EQ(versionsOf(firmwares), juce::StringArray({"1.05", "1.06"})) << c.name;
        }
        else
        {
            EXPECT_EQ(result.getErrorMessage(), c.expected) << c.name;
            EXPECT_EQ(firmwares.getType().toString(), "firmwares") << c.name;
            EXPECT_EQ(firmwares.getNumChildren(), 1) << c.name;
        }
        EXPECT_EQ(server.getRequests().size(), c.requests)
            << c.name << ": " << server.getRequests().joinIntoString(", ");
    }
}

TEST(FirmwareCatalogue, RedirectWhoseBaseAddressIsUserinfoLeavesTheOtherServerAlone)
{
    CatalogueServer other;
    ASSERT_TRUE(other.isRunning());
    other.writeFile("firmware.xml", mixedCatalogue);

    // The Location begins with the base address, which curl reads as userinfo before the other
    // server's address.
    CatalogueServer server(juce::StringArray(
        "/firmware.xml=redirect:http://127.0.0.1:{port}@" +
        other.getBaseUrl().fromFirstOccurrenceOf("//", false, false) + "firmware.xml"));
    ASSERT_TRUE(server.isRunning());
    quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());

    juce::ValueTree firmwares("firmwares");
    EXPECT_EQ(fetchFirmwareCatalogue(133, firmwares).getErrorMessage(), unavailable);
    // Three requests mean that each probe attempt stopped at the redirect and never followed it to
    // the other server.
    EXPECT_EQ(server.countRequests("/firmware.xml"), 3);
    EXPECT_TRUE(other.getRequests().isEmpty()) << other.getRequests().joinIntoString(", ");
}

TEST(FirmwareCatalogue, HostileDocumentsAreRefusedAndLeaveTheTreeAlone)
{
    // Each hostile document is served both with and without a Content-Length header.
    for (const auto& rules : {juce::StringArray(), juce::StringArray("/firmware.xml=no-length")})
    {
        CatalogueServer server(rules);
        ASSERT_TRUE(server.isRunning());
        quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());

        for (const auto& hostile : nerrow::test::hostileVariantsOf(mixedCatalogue))
        {
            server.writeFile("firmware.xml", nerrow::test::asBlock(hostile.text));
            juce::ValueTree firmwares("firmwares");
            firmwares.appendChild(juce::ValueTree("marker"), nullptr);

            // The probe passes, since the server answers, so rejecting the body must give the read
            // error and leave the marker in place.
            const auto result = fetchFirmwareCatalogue(133, firmwares);

            EXPECT_EQ(result.getErrorMessage(), connectionError)
                << rules.joinIntoString("") << hostile.name;
            EXPECT_EQ(firmwares.getType().toString(), "firmwares") << hostile.name;
            EXPECT_EQ(firmwares.getNumChildren(), 1) << hostile.name;
        }
    }
}

TEST(FirmwareCatalogue, ProbeTriesThreeTimesWaitingWithTheMessageLoop)
{
    CatalogueServer server({"/firmware.xml=status:404"});
    ASSERT_TRUE(server.isRunning());

    RecordingClock clock;
    nerrow::ScopedClock scoped(clock);

    EXPECT_FALSE(quorvale::isServerReachable(juce::URL(server.getBaseUrl() + "firmware.xml")));
    EXPECT_EQ(server.countRequests("/firmware.xml"), 3);
    // One 50 ms message-loop wait per failed attempt, three in all, matching the three requests.
    EXPECT_EQ(clock.loopWaits, std::vector<int>({50, 50, 50}));
}

TEST(FirmwareCatalogue, ProbeOfAServerThatIsNotThereFails)
{
    // The server lives only inside the inner braces. Its port is kept after it stops, so the probe
    // goes to an address nobody answers on.
    int port = 0;
    {
        CatalogueServer server;
        ASSERT_TRUE(server.isRunning());
        port = server.getPort();
    }
    EXPECT_FALSE(quorvale::isServerReachable(
        juce::URL("http://127.0.0.1:" + juce::String(port) + "/firmware.xml")));
}
