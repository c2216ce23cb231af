#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"
#include "tests/support/CatalogueServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/inotify.h>
#include <unistd.h>

// The catalogue road over HTTPS with certificates verified. curl trusts only the system bundle,
// so the test authority is added to a copy of it that is bind-mounted over the original in a
// private mount namespace, for one child run of this test alone.

using nerrow::test::CatalogueServer;
using nerrow::test::TempFolder;

namespace
{

const char* const childBaseVariable = "NERROW_TEST_HTTPS_BASE";
const juce::File systemBundle("/etc/ssl/certs/ca-certificates.crt");

const char* const catalogue =
    R"(<c><e pid="133" name="Tessark 4S" version="1.06" fw="tessark/Tessark 4S 1.06.bin"/></c>)";

juce::MemoryBlock image()
{
    juce::MemoryBlock data(5000);
    for (size_t i = 0; i < data.getSize(); ++i)
        data[i] = (char) (i * 7);
    return data;
}

struct Run
{
    int exitCode;
    juce::String output;
};

Run run(const juce::StringArray& command, int timeoutMs = 120000)
{
    juce::ChildProcess process;
    if (!process.start(command))
        return {-1, "could not start " + command[0]};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(timeoutMs);
    return {(int) process.getExitCode(), output};
}

juce::String whyNotHere()
{
    if (::geteuid() != 0)
        return "it needs root to make a private mount namespace";
    if (!systemBundle.existsAsFile())
        return "there is no system certificate bundle at " + systemBundle.getFullPathName();
    if (run({"unshare", "--mount", "--", "true"}).exitCode != 0)
        return "unshare --mount is not permitted here";
    if (run({"openssl", "version"}).exitCode != 0)
        return "openssl is missing";
    return {};
}

// How often a file is opened from now on, by anyone. Closes are watched too: inotify merges an
// event into the same one before it when that was not read yet.
class FileOpens
{
public:
    explicit FileOpens(const juce::File& file)
        : watcher(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch(watcher < 0 ? -1
                            : ::inotify_add_watch(watcher, file.getFullPathName().toRawUTF8(),
                                                  IN_OPEN | IN_CLOSE))
    {
    }
    ~FileOpens() { ::close(watcher); }

    bool isWatching() const { return watch >= 0; }

    int count()
    {
        alignas(inotify_event) char events[4096];
        ssize_t length = 0;
        while ((length = ::read(watcher, events, sizeof events)) > 0)
            for (ssize_t at = 0; at < length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += (ssize_t) (sizeof(inotify_event) + event->len);
            }
        return opens;
    }

private:
    int watcher;
    int watch;
    int opens = 0;
};

// Inside the namespace: the whole catalogue road against the server the parent runs.
void runCatalogueRoad(const juce::String& baseUrl)
{
    quorvale::setFirmwareServerBaseUrl(baseUrl);

    // Under AddressSanitizer on a busy machine, building the certificate store from the bundle can
    // take longer than a request's connection time-out: it is read once, for the probe, the
    // document and the file together.
    FileOpens bundleOpens(systemBundle);
    ASSERT_TRUE(bundleOpens.isWatching());

    juce::ValueTree firmwares("firmwares");
    const auto fetched = quorvale::fetchFirmwareCatalogue(133, firmwares);
    ASSERT_TRUE(fetched.wasOk()) << fetched.getErrorMessage();
    ASSERT_EQ(firmwares.getNumChildren(), 1);

    TempFolder temp;
    const auto target = temp.getChildFile("download");
    const auto downloaded = quorvale::downloadFirmwareFile(
        quorvale::firmwareFileUrl(firmwares.getChild(0)["fw"].toString()), target);
    ASSERT_TRUE(downloaded.wasOk()) << downloaded.getErrorMessage();

    EXPECT_EQ(bundleOpens.count(), 1);

    juce::MemoryBlock received;
    target.loadFileAsData(received);
    EXPECT_TRUE(received == image());
}

} // namespace

TEST(FirmwareCatalogueHttps, CatalogueRoadWithCertificatesFromATestAuthority)
{
    if (const auto* childBase = std::getenv(childBaseVariable))
    {
        runCatalogueRoad(childBase);
        return;
    }

    if (const auto reason = whyNotHere(); reason.isNotEmpty())
        GTEST_SKIP() << "HTTPS test skipped: " << reason;

    TempFolder authority;
    const auto made =
        run({"/bin/sh", juce::String(NERROW_TEST_FIXTURES) + "/make_test_authority.sh",
             authority.getFolder().getFullPathName()});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const CatalogueServer::Tls tls{authority.getChildFile("server.pem"),
                                   authority.getChildFile("server.key")};
    CatalogueServer server({}, &tls);
    ASSERT_TRUE(server.isRunning());
    server.writeFile("firmware.xml", catalogue);
    server.writeFile("tessark/Tessark 4S 1.06.bin", image());

    // Untrusted, the server is not reached at all.
    quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());
    juce::ValueTree firmwares("firmwares");
    EXPECT_EQ(quorvale::fetchFirmwareCatalogue(133, firmwares).getErrorMessage(),
              "The firmware server is currently unavailable.");
    EXPECT_EQ(server.getRequests().size(), 0);

    const auto bundle = authority.getChildFile("bundle.crt");
    ASSERT_TRUE(bundle.replaceWithText(systemBundle.loadFileAsString() + "\n" +
                                       authority.getChildFile("ca.pem").loadFileAsString()));

    ::setenv(childBaseVariable, server.getBaseUrl().toRawUTF8(), 1);
    const auto child = run(
        {"unshare", "--mount", "--", "/bin/sh", "-c",
         "mount --bind \"$0\" \"$1\" && exec \"$2\" \"$3\"", bundle.getFullPathName(),
         systemBundle.getFullPathName(),
         juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName(),
         "--gtest_filter=FirmwareCatalogueHttps.CatalogueRoadWithCertificatesFromATestAuthority"});
    ::unsetenv(childBaseVariable);

    // A child killed by a signal can report 0: its own summary line counts.
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_TRUE(child.output.contains("[  PASSED  ] 1 test.")) << child.output;
    EXPECT_EQ(server.getRequests(), juce::StringArray({"GET /firmware.xml", "GET /firmware.xml",
                                                       "GET /tessark/Tessark%204S%201.06.bin"}));
}
