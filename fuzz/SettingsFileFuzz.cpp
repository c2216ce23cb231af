// Reads the input as a settings file under both case rules of the key names. A refused input
// takes no values; one accepted with no values is exactly an encoding of none; and the values of
// an accepted one, written again in its form, read back the same.
#include "core/SettingsEncoding.h"
#include "platform/OutsideXml.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

// Told apart here without the reader: "PROP" and a count of 0; "CPRP" and a zlib stream of
// exactly that count, as zlib's own one-call inflate reads it; or a PROPERTIES element with
// nothing in it.
bool encodesNoValues(const std::uint8_t* data, std::size_t size, SettingsForm form)
{
    static const char emptyCount[4] = {};
    if (form == juce::PropertiesFile::storeAsBinary)
        return size == 8 && std::memcmp(data + 4, emptyCount, 4) == 0;
    if (form == juce::PropertiesFile::storeAsCompressedBinary)
    {
        Bytef inflated[5];
        uLongf inflatedSize = sizeof(inflated);
        uLong compressedSize = (uLong) size - 4;
        return uncompress2(inflated, &inflatedSize, data + 4, &compressedSize) == Z_OK &&
               compressedSize == size - 4 && inflatedSize == 4 &&
               std::memcmp(inflated, emptyCount, 4) == 0;
    }
    const auto document = nerrow::parseOutsideXml(data, size);
    return document != nullptr && document->hasTagName("PROPERTIES") &&
           document->getNumAttributes() == 0 && document->getNumChildElements() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const bool ignoreCase : {false, true})
    {
        SettingsValues values;
        SettingsForm form;
        const bool accepted = readSettingsBytes(data, size, ignoreCase, values, form);
        if (values.keys.size() != values.values.size())
            std::abort();
        if (!accepted)
        {
            if (!values.keys.isEmpty())
                std::abort();
            continue;
        }
        if (values.keys.isEmpty() && !encodesNoValues(data, size, form))
            std::abort();

        juce::StringPairArray array(ignoreCase);
        takeSettingsValues(SettingsValues(values), array);
        const auto written = writeSettingsBytes(array, form);
        SettingsValues again;
        SettingsForm formAgain;
        if (!readSettingsBytes(written.getData(), written.getSize(), ignoreCase, again,
                               formAgain) ||
            formAgain != form || again.keys != values.keys || again.values != values.values)
            std::abort();
    }
    return 0;
}
