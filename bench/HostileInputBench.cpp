#include "core/AppSettings.h"
#include "core/QuenPlus.h"
#include "platform/SettingsLocation.h"
#include "tests/support/HostileXml.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// How long a refusal takes, and what the settings file that inflates to 512 MB costs in memory
// now that it is refused before JUCE reads it (it took 1.5 GB and 26 s).

namespace
{

const std::string validMap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<map mode=\"Cubase\" name=\"Cubase (MCP)\"><controls>"
                             "<control id=\"1\" kind=\"button\" type=\"note\" chan=\"1\" "
                             "value=\"50\"/></controls></map>\n";

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0;
}

} // namespace

static void refuseHostileMappingFile(benchmark::State& state)
{
    const auto folder = juce::File::createTempFile("nerrow-bench");
    folder.createDirectory();
    nerrow::ScopedSettingsFolder settingsFolder(folder);
    const auto hostile = nerrow::test::hostileVariantsOf(validMap)[(size_t) state.range(0)];
    const auto file = folder.getChildFile("hostile.wrem");
    file.replaceWithData(hostile.text.data(), hostile.text.size());
    state.SetLabel(hostile.name);

    auto& service = *QuenPlus::getInstance();
    for (auto _ : state)
        if (service.loadMapping(file).wasOk())
            state.SkipWithError("a hostile file loaded");

    folder.deleteRecursively();
}
BENCHMARK(refuseHostileMappingFile)
    ->DenseRange(0, (int) nerrow::test::hostileVariantsOf(validMap).size() - 1)
    ->Unit(benchmark::kMillisecond);

static void refuseSettingsInflatingTo512MB(benchmark::State& state)
{
    const auto folder = juce::File::createTempFile("nerrow-bench");
    nerrow::ScopedSettingsFolder settingsFolder(folder);
    const auto bomb = folder.getSiblingFile(folder.getFileName() + ".bomb");
    {
        juce::FileOutputStream out(bomb);
        out.writeInt((int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
        juce::GZIPCompressorOutputStream gzip(out, 9);
        gzip.writeInt(1);
        gzip.write("modes", 6);
        const std::string spaces(1 << 20, ' ');
        for (int i = 0; i < 512; ++i)
            gzip.write(spaces.data(), spaces.size());
        gzip.writeByte(0);
    }

    AppSettings settings;
    const auto target = folder.getChildFile("Quorvale/Nerrow/Nerrow.conf");
    for (auto _ : state)
    {
        state.PauseTiming();
        target.getParentDirectory().deleteRecursively();
        target.getParentDirectory().createDirectory();
        bomb.copyFileTo(target);
        state.ResumeTiming();

        if (settings.keepUnreadableFiles([](juce::PropertiesFile&) { return true; }).isEmpty())
            state.SkipWithError("the file was not set aside");
    }
    state.counters["compressed_kb"] = (double) bomb.getSize() / 1024.0;
    // The process's peak; run this benchmark alone (--benchmark_filter) to read it.
    state.counters["peak_memory_mb"] = peakMemoryMb();

    bomb.deleteFile();
    folder.deleteRecursively();
}
BENCHMARK(refuseSettingsInflatingTo512MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
