#include "firmware/FirmwareCatalogue.h"
#include "interp/ConsPrimitives.h"

#include "firmware/FirmwareServer.h"
#include "firmware/HttpTransfer.h"
#include "firmware/MidiInputHandler.h"
#include "firmware/WaitWithMessageLoop.h"

namespace quorvale
{

namespace
{

constexpr int unknownProductId = 2000;
constexpr int specialDocumentProducts[] = {94, 130};

constexpr int probeAttempts = 3;
constexpr int probeConnectionTimeoutMs = 2000;
constexpr int probeRetryWaitMs = 50;

// The document read: the probe's connection time-out, and a deadline for the whole read.
constexpr HttpTransfer::Limits documentLimits{probeConnectionTimeoutMs, 10000, 0};

const char* const unknownProductText = "Cannot fetch firmware details for Unknown product";
const char* const unavailableText = "The firmware server is currently unavailable.";
const char* const connectionErrorText = "Error connecting to server";
const char* const unreadableResponseText = "Could not read server response";
const char* const noMatchText = "No firmware matches in the server, please try again manually!";

const juce::Identifier pidProperty("pid");

std::unique_ptr<juce::XmlElement> readCatalogueDocument(const juce::URL& url)
{
    juce::MemoryOutputStream body;
    {
        HttpTransfer transfer(url, documentLimits, body);
        if (transfer.perform().failed())
            return nullptr;
    }

    return juce::parseXML(body.toString());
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
    const auto options = juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                             .withConnectionTimeoutMs(probeConnectionTimeoutMs)
                             .withNumRedirectsToFollow(HttpTransfer::maxRedirects);

    for (int attempt = 0; attempt < probeAttempts; ++attempt)
    {
        int status = 0;
        const auto stream =
            url.createInputStream(juce::URL::InputStreamOptions(options).withStatusCode(&status));

        if (stream != nullptr && status >= 200 && status <= 299)
            return true;

        waitWithMessageLoop(probeRetryWaitMs);
    }

    return false;
}

juce::Result fetchFirmwareCatalogue(int productId, FirmwareCatalogue& firmwares)
{
    if (productId < 0 || productId == unknownProductId)
        return juce::Result::fail(unknownProductText);

    const juce::URL url(firmwareServerBaseUrl() + firmwareCatalogueDocumentName(productId));

    if (!isServerReachable(url))
        return juce::Result::fail(unavailableText);

    const auto document = readCatalogueDocument(url);
    if (document == nullptr)
        return juce::Result::fail(connectionErrorText);

    auto catalogue = juce::ValueTree::fromXml(*document);
    if (!catalogue.isValid())
        return juce::Result::fail(unreadableResponseText);

    firmwares = catalogue;

    juce::Array<FirmwareCatalogueEntry> otherProducts;
    for (const auto& entry : firmwares)
        if ((int) entry.getProperty(pidProperty) != productId)
            otherProducts.add(entry);

    for (const auto& entry : otherProducts)
        firmwares.removeChild(entry, nullptr);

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
        if (file.failedToOpen() || !file.setPosition(0) || file.truncate().failed())
            return juce::Result::fail("Cannot write " + target.getFullPathName());

        HttpTransfer transfer(
            url, {limits.stallMs, limits.overallMs, MidiInputHandler::largestImage}, file);
        outcome = transfer.perform(cancelRequested);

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
