/*
 * Fetches the firmware catalogue, filters it for one product and downloads firmware files. A fetch
 * runs in order: the product check, the document name, the reachability probe, the bounded read
 * into memory, the outside-XML parse, the ValueTree conversion and the filter by pid. Each step
 * that fails returns its own text before the next one runs. Downloads stream into a file through
 * HttpTransfer, and the file is deleted on any failure.
 */
#include "firmware/FirmwareCatalogue.h"
#include "interp/ConsPrimitives.h"

#include "firmware/FirmwareServer.h"
#include "firmware/HttpTransfer.h"
#include "firmware/MidiInputHandler.h"
#include "firmware/WaitWithMessageLoop.h"
#include "platform/OutsideXml.h"

namespace quorvale
{

namespace
{

// Fetching is refused for this id and for any negative one.
constexpr int unknownProductId = 2000;
constexpr int specialDocumentProducts[] = {94, 130};

constexpr int probeAttempts = 3;
constexpr int probeConnectionTimeoutMs = 2000;
constexpr int probeRetryWaitMs = 50;

// The document read: the probe's connection time-out, a deadline for the whole read, and the
// outside-XML guard's size, enforced while the body arrives.
const nerrow::OutsideXmlLimits documentXmlLimits;
// The probe's 2000 ms is the stall time here, the whole read ends after 10000 ms at most, and the
// body may not exceed what the XML guard would parse.
const HttpTransfer::Limits documentLimits{probeConnectionTimeoutMs, 10000,
                                          (juce::int64) documentXmlLimits.maxBytes};

const char* const unknownProductText = "Cannot fetch firmware details for Unknown product";
const char* const unavailableText = "The firmware server is currently unavailable.";
const char* const connectionErrorText = "Error connecting to server";
const char* const unreadableResponseText = "Could not read server response";
const char* const noMatchText = "No firmware matches in the server, please try again manually!";

const juce::Identifier pidProperty("pid");

bool readCatalogueDocument(const juce::URL& url, juce::MemoryBlock& body)
{
    // false: the stream writes from the block's start instead of appending to what it holds.
    juce::MemoryOutputStream stream(body, false);
    HttpTransfer transfer(url, documentLimits, stream);
    return transfer.perform().wasOk();
}

} // namespace

juce::String firmwareCatalogueDocumentName(int productId)
{
    for (auto special : specialDocumentProducts)
        if (productId == special)
            return "firmware-special.xml";

    return "firmware.xml";
}

bool isServerReachable(const juce::URL& url)
{
    for (int attempt = 0; attempt < probeAttempts; ++attempt)
    {
        const int status = HttpTransfer::probe(url, probeConnectionTimeoutMs);
        if (status >= 200 && status <= 299)
            return true;

        // The wait also follows the third failure, so an unreachable server returns false only
        // after three 50 ms waits.
        waitWithMessageLoop(probeRetryWaitMs);
    }

    return false;
}

juce::Result fetchFirmwareCatalogue(int productId, FirmwareCatalogue& firmwares)
{
    if (productId < 0 || productId == unknownProductId)
        return juce::Result::fail(unknownProductText);

    const juce::URL url(firmwareServerBaseUrl() + firmwareCatalogueDocumentName(productId));

    // An unreachable server gets its own text, and like every failure before the parse it leaves
    // firmwares untouched.
    if (!isServerReachable(url))
        return juce::Result::fail(unavailableText);

    juce::MemoryBlock body;
    if (!readCatalogueDocument(url, body))
        return juce::Result::fail(connectionErrorText);

    return readFirmwareCatalogue(body, productId, firmwares);
}

juce::Result readFirmwareCatalogue(const juce::MemoryBlock& body, int productId,
                                   FirmwareCatalogue& firmwares)
{
    const auto document =
        nerrow::parseOutsideXml(body.getData(), body.getSize(), documentXmlLimits);
    // A body the guard refuses reports the same text as a failed read.
    if (document == nullptr)
        return juce::Result::fail(connectionErrorText);

    auto catalogue = juce::ValueTree::fromXml(*document);
    if (!catalogue.isValid())
        return juce::Result::fail(unreadableResponseText);

    firmwares = catalogue;

    // Taking the others out one by one moved every child after each, which made this quadratic:
    // all children go, from the end, which moves none, and the product's come back in order.
    juce::Array<FirmwareCatalogueEntry> productEntries;
    for (const auto& entry : firmwares)
        if ((int) entry.getProperty(pidProperty) == productId)
            productEntries.add(entry);

    // appendChild takes only a tree without a parent, so clearing detaches the kept entries before
    // they are added back.
    firmwares.removeAllChildren(nullptr);
    for (const auto& entry : productEntries)
        firmwares.appendChild(entry, nullptr);

    // On this failure firmwares is left as an empty tree of the document's root type.
    if (firmwares.getNumChildren() == 0)
        return juce::Result::fail(noMatchText);

    return juce::Result::ok();
}

juce::Result downloadFirmwareFile(const juce::URL& url, const juce::File& target,
                                  const std::function<bool()>& cancelRequested,
                                  const FirmwareDownloadLimits& limits)
{
    if (url.isEmpty())
        return juce::Result::fail("No address to download from");

    auto outcome = juce::Result::ok();
    {
        juce::FileOutputStream file(target);
        // FileOutputStream opens an existing file at its end, so the position is reset and the
        // rest is cut off, which replaces the old content.
        if (file.failedToOpen() || !file.setPosition(0) || file.truncate().failed())
            return juce::Result::fail("Cannot write " + target.getFullPathName());

        HttpTransfer transfer(
            url, {limits.stallMs, limits.overallMs, MidiInputHandler::largestImage, true}, file);
        outcome = transfer.perform(cancelRequested);

        // Flushing first lets a write error in buffered data show in the status; the stream closes
        // at the block's end, before any deletion.
        file.flush();
        if (outcome.wasOk() && file.getStatus().failed())
            outcome = file.getStatus();
    }

    // A partial image never stays behind to be loaded.
    if (outcome.failed())
        target.deleteFile();

    return outcome;
}

} // namespace quorvale
