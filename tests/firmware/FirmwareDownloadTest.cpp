#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"
#include "firmware/MidiInputHandler.h"
#include "tests/support/CatalogueServer.h"
#include "tests/support/TempFolder.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using nerrow::test::CatalogueServer;
using nerrow::test::TempFolder;
using quorvale::downloadFirmwareFile;

constexpr auto maxFirmwareImageBytes = quorvale::MidiInputHandler::largestImage;

namespace
{

juce::MemoryBlock imageOfSize(juce::int64 size)
{
    juce::MemoryBlock image((size_t) size);
    juce::Random random(size);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) random.nextInt(256);
    return image;
}

juce::MemoryBlock contentsOf(const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}

// MemoryBlock's own comparison hands memcmp a null pointer for empty blocks.
bool sameBytes(const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() &&
           (a.getSize() == 0 || std::memcmp(a.getData(), b.getData(), a.getSize()) == 0);
}

} // namespace

TEST(FirmwareDownload, ImageArrivesWholeUnderAnEncodedName)
{
    CatalogueServer server;
    ASSERT_TRUE(server.isRunning());
    const auto image = imageOfSize(70000);
    server.writeFile("tessark/Tessark 4S VST 1.05.bin", image);
    quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());

    // A longer file already at the target must not survive past the image's end.
    TempFolder temp;
    const auto target = temp.getChildFile("download");
    target.replaceWithData(imageOfSize(90000).getData(), 90000);

    const auto result =
        downloadFirmwareFile(quorvale::firmwareFileUrl("tessark/Tessark 4S VST 1.05.bin"), target);

    ASSERT_TRUE(result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE(sameBytes(contentsOf(target), image));
    EXPECT_EQ(server.getRequests(),
              juce::StringArray({"GET /tessark/Tessark%204S%20VST%201.05.bin"}));
}

TEST(FirmwareDownload, ServerFaultsFailAndLeaveNoFile)
{
    const struct
    {
        const char* name;
        juce::StringArray rules;
        juce::int64 size;
        bool succeeds;
    } cases[] = {
        {"plain", {}, 4096, true},
        {"404 page", {"/fw.bin=status:404"}, 4096, false},
        {"500 page", {"/fw.bin=status:500"}, 4096, false},
        {"short body", {"/fw.bin=short:1000"}, 4096, false},
        {"largest image", {}, maxFirmwareImageBytes, true},
        {"announced too long", {}, maxFirmwareImageBytes + 1, false},
        {"largest length announced", {"/fw.bin=length:9223372036854775807"}, 4096, false},
        // A body whose end is neither announced nor chunked ends when the connection closes,
        // where one cut short ends too: never taken.
        {"unannounced", {"/fw.bin=no-length"}, 4096, false},
        {"unannounced and empty", {"/fw.bin=no-length"}, 0, false},
        {"unannounced, Connection: close", {"/fw.bin=no-length-close"}, 4096, false},
        {"chunked in HTTP/1.0", {"/fw.bin=chunked-http10"}, 4096, false},
        {"chunked", {"/fw.bin=chunked"}, 10000, true},
        {"chunked and empty", {"/fw.bin=chunked"}, 0, true},
        {"chunked, cut within a chunk", {"/fw.bin=chunked-short:5000"}, 10000, false},
        {"chunked, cut before the last chunk", {"/fw.bin=chunked-short:10000"}, 10000, false},
        {"chunked too long", {"/fw.bin=chunked"}, maxFirmwareImageBytes + 1, false},
        {"empty", {}, 0, true},
        {"one redirect", {"/fw.bin=redirect:/moved/fw.bin"}, 4096, true},
        {"Location as the first header", {"/fw.bin=redirect-first:/moved/fw.bin"}, 4096, true},
        {"too many redirects", {"/fw.bin=redirect-loop"}, 4096, false},
        {"redirect to ftp", {"/fw.bin=redirect:ftp://127.0.0.1/fw.bin"}, 4096, false},
        {"redirect off the base address",
         {"/fw.bin=redirect:http://localhost:1/fw.bin"},
         4096,
         false},
        {"slow answer", {"/fw.bin=delay:700"}, 4096, true},
    };

    for (const auto& c : cases)
    {
        CatalogueServer server(c.rules);
        ASSERT_TRUE(server.isRunning());
        // Redirects stay within the base address when it is plain http.
        quorvale::setFirmwareServerBaseUrl(server.getBaseUrl());
        const auto image = imageOfSize(c.size);
        server.writeFile("fw.bin", image);
        server.writeFile("moved/fw.bin", image);

        TempFolder temp;
        const auto target = temp.getChildFile("download");
        const auto result = downloadFirmwareFile(juce::URL(server.getBaseUrl() + "fw.bin"), target);

        EXPECT_EQ(result.wasOk(), c.succeeds) << c.name << ": " << result.getErrorMessage();
        if (c.succeeds)
            EXPECT_TRUE(sameBytes(contentsOf(target), image)) << c.name;
        else
            EXPECT_FALSE(target.exists()) << c.name;
    }
}

TEST(FirmwareDownload, StalledOrEndlessTransfersEndAtTheirLimits)
{
    const struct
    {
        const char* name;
        const char* rule;
        quorvale::FirmwareDownloadLimits limits;
        const char* reason;
    } cases[] = {
        {"no answer", "/fw.bin=stall", {1000, 120000}, "No answer"},
        {"stalls in the body", "/fw.bin=stall-body:3000", {1000, 120000}, "broke off"},
        // Steady but slow: only the overall deadline ends it. The stall limit lies beyond that
        // deadline, so that a server held up by a busy machine cannot end it as a stall first.
        {"trickles", "/fw.bin=trickle:2000", {10000, 1500}, "took too long"},
    };

    for (const auto& c : cases)
    {
        CatalogueServer server({c.rule});
        ASSERT_TRUE(server.isRunning());
        server.writeFile("fw.bin", imageOfSize(20000));

        TempFolder temp;
        const auto target = temp.getChildFile("download");
        const auto result =
            downloadFirmwareFile(juce::URL(server.getBaseUrl() + "fw.bin"), target, {}, c.limits);

        EXPECT_TRUE(result.getErrorMessage().contains(c.reason))
            << c.name << ": " << result.getErrorMessage();
        EXPECT_FALSE(target.exists()) << c.name;
    }
}

TEST(FirmwareDownload, MessageLoopRunsAndCancelEndsTheWait)
{
    CatalogueServer server({"/fw.bin=stall"});
    ASSERT_TRUE(server.isRunning());
    server.writeFile("fw.bin", imageOfSize(4096));

    // The cancel comes from a message delivered while the download waits, as Escape would.
    std::atomic<bool> escapePressed{false};
    juce::MessageManager::callAsync([&] { escapePressed = true; });

    TempFolder temp;
    const auto target = temp.getChildFile("download");
    const auto result = downloadFirmwareFile(juce::URL(server.getBaseUrl() + "fw.bin"), target,
                                             [&] { return escapePressed.load(); });

    EXPECT_TRUE(escapePressed.load());
    EXPECT_EQ(result.getErrorMessage(), "The transfer was cancelled");
    EXPECT_FALSE(target.exists());
}

TEST(FirmwareDownload, NoAddressOrNoServerFails)
{
    TempFolder temp;
    const auto target = temp.getChildFile("download");

    EXPECT_TRUE(downloadFirmwareFile(quorvale::firmwareFileUrl("bad\tname.bin"), target).failed());

    int port = 0;
    {
        CatalogueServer server;
        ASSERT_TRUE(server.isRunning());
        port = server.getPort();
    }
    EXPECT_TRUE(downloadFirmwareFile(
                    juce::URL("http://127.0.0.1:" + juce::String(port) + "/fw.bin"), target)
                    .failed());
    EXPECT_FALSE(target.exists());
}
