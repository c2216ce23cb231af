#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The firmware catalogue on the maker's server: fetching and filtering it for one product, the
// availability probe, and the download of a chosen firmware file.
namespace quorvale
{

// The catalogue: a tree of type "firmwares" (or the document's root type once fetched) whose
// children are the entries, with the text properties "pid", "name", "version" and "fw".
using FirmwareCatalogue = juce::ValueTree;
using FirmwareCatalogueEntry = juce::ValueTree;

// "firmware-special.xml" for the products that have their own document, else "firmware.xml".
juce::String firmwareCatalogueDocumentName(int productId);

// Fetches the catalogue document of the product and leaves in firmwares only the product's
// entries, in document order. On success the tree holds at least one entry; a failure before
// the document was read leaves the tree as it was. The result texts are for diagnosis only.
juce::Result fetchFirmwareCatalogue(int productId, FirmwareCatalogue& firmwares);

// The part of the fetch after the download: the body, checked by the outside-XML guard, read
// into firmwares and filtered for the product; a refused or unreadable body leaves the tree as
// it was.
juce::Result readFirmwareCatalogue(const juce::MemoryBlock& body, int productId,
                                   FirmwareCatalogue& firmwares);

// Up to three GET attempts, each with a 2 s connection time-out and up to five redirects of
// those HttpTransfer allows; true on the first 2xx status. A failed attempt is followed by a 50 ms
// message-loop wait.
bool isServerReachable(const juce::URL& url);

struct FirmwareDownloadLimits
{
    // Connecting, or any stretch this long without progress, ends the download.
    int stallMs = 10000;
    // The whole download.
    int overallMs = 120000;
};

// Downloads a firmware file into target (created or replaced) on a worker thread while the
// calling message thread runs the message loop; cancelRequested is asked every 32 ms.
// Succeeds only with a 2xx status, a body whose end is known (an announced length, chunked coding)
// and arrived, and at most the largest image the upload accepts; on failure target is deleted.
juce::Result downloadFirmwareFile(const juce::URL& url, const juce::File& target,
                                  const std::function<bool()>& cancelRequested = {},
                                  const FirmwareDownloadLimits& limits = {});

} // namespace quorvale
