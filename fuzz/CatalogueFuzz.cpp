// Reads the input as a catalogue document body for one product; whatever remains is that
// product's entries only.
#include "firmware/FirmwareCatalogue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quorvale::FirmwareCatalogue firmwares("firmwares");
    const auto result =
        quorvale::readFirmwareCatalogue(juce::MemoryBlock(data, size), 133, firmwares);
    if (result.wasOk() && firmwares.getNumChildren() == 0)
        std::abort();
    for (const auto& entry : firmwares)
        if (result.wasOk() && (int) entry.getProperty("pid") != 133)
            std::abort();
    return 0;
}
