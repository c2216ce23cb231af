// Loads the input as a mapping file; a map that loads is saved and loaded again, and must come
// back the same.
#include "core/QuenPlus.h"
#include "platform/SettingsLocation.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// The settings and the files of the run live in a folder of its own, removed at exit.
juce::File& workFolder()
{
    static juce::File folder = []
    {
        auto created = juce::File::createTempFile("nerrow-fuzz");
        created.createDirectory();
        nerrow::setSettingsFolderOverride(created);
        std::atexit([] { workFolder().deleteRecursively(); });
        return created;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = workFolder().getChildFile("input.wrem");
    const auto saved = workFolder().getChildFile("saved.wrem");
    input.replaceWithData(data, size);

    auto& service = *QuenPlus::getInstance();
    if (service.loadMapping(input).failed())
        return 0;

    const auto loaded = service.getCurrentMapping().createXml();
    if (service.saveMapping(saved).failed() || service.loadMapping(saved).failed())
        std::abort();
    if (!service.getCurrentMapping().createXml()->isEquivalentTo(loaded.get(), false))
        std::abort();
    return 0;
}
