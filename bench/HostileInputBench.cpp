/*
 * Google Benchmark program. Each refusal benchmark takes a hostile variant of a valid document by
 * its index (the benchmark argument), feeds it to one reader, and ends with an error if the reader
 * accepts it. Settings benchmarks share timeSettingsRefusal, which points the settings folder at a
 * temporary folder and, untimed, rewrites the file before each round. readLargestDocuments times
 * parseOutsideXml at the default limits on four shapes chosen by argument.
 */
#include "core/AppSettings.h"
#include "core/QuenPlus.h"
#include "firmware/FirmwareCatalogue.h"
#include "platform/OutsideXml.h"
#include "platform/SettingsLocation.h"
#include "tests/support/HostileXml.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>

// How long a refusal takes, for a mapping file, a settings file in XML form and a catalogue
// made from each attack; what the settings file that inflates to 512 MB costs in memory now that
// it is refused before JUCE reads it (it took 1.5 GB and 26 s); and how long the largest
// documents that pass take to read.

namespace
{

const std::string validMap = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<map mode=\"Cubase\" name=\"Cubase (MCP)\"><controls>"
                             "<control id=\"1\" kind=\"button\" type=\"note\" chan=\"1\" "
                             "value=\"50\"/></controls></map>\n";

// On Linux ru_maxrss is in KiB, so dividing by 1024 gives MiB; it is the peak since the process
// started.
double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0;
}

// All three refusal benchmarks take 0 to this count minus 1 as their range, and use that index on
// variants of their own documents.
const int hostileCount = (int) nerrow::test::hostileVariantsOf(validMap).size();

// Times the start's check of the settings on a file that write makes afresh before each round.
void timeSettingsRefusal(benchmark::State& state, const juce::File& folder,
                         const std::function<void(const juce::File&)>& write)
{
    nerrow::ScopedSettingsFolder settingsFolder(folder);
    AppSettings settings;
    const auto target = folder.getChildFile("Quorvale/Nerrow/Nerrow.conf");
    for (auto _ : state)
    {
        // The check sets an unreadable file aside, so each round needs the folder cleared and the
        // file written again outside the timing.
        state.PauseTiming();
        target.getParentDirectory().deleteRecursively();
        target.getParentDirectory().createDirectory();
        write(target);
        state.ResumeTiming();

        // An empty result counts as the file not set aside and ends the benchmark with an error.
        if (settings.keepUnreadableFiles([](juce::PropertySet&) { return true; }).isEmpty())
            state.SkipWithError("the file was not set aside");
    }
}

} // namespace

static void refuseHostileMappingFile(benchmark::State& state)
{
    // createTempFile only picks a name; createDirectory makes it a folder.
    const auto folder = juce::File::createTempFile("nerrow-bench");
    folder.createDirectory();
    nerrow::ScopedSettingsFolder settingsFolder(folder);
    const auto hostile = nerrow::test::hostileVariantsOf(validMap)[(size_t) state.range(0)];
    const auto file = folder.getChildFile("hostile.wrem");
    file.replaceWithData(hostile.text.data(), hostile.text.size());
    state.SetLabel(hostile.name);

    auto& service = *QuenPlus::getInstance();
    // Any successful load of a hostile file marks the benchmark with an error.
    for (auto _ : state)
        if (service.loadMapping(file).wasOk())
            state.SkipWithError("a hostile file loaded");

    folder.deleteRecursively();
}
BENCHMARK(refuseHostileMappingFile)->DenseRange(0, hostileCount - 1)->Unit(benchmark::kMillisecond);

static void refuseHostileXmlSettings(benchmark::State& state)
{
    const std::string valid = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"modes\">\n    <modes current=\"Cubase\"/>\n"
                              "  </VALUE>\n</PROPERTIES>\n";
    const auto hostile = nerrow::test::hostileVariantsOf(valid)[(size_t) state.range(0)];
    state.SetLabel(hostile.name);

    const auto folder = juce::File::createTempFile("nerrow-bench");
    timeSettingsRefusal(state, folder,
                        [&hostile](const juce::File& target)
                        { target.replaceWithData(hostile.text.data(), hostile.text.size()); });
    folder.deleteRecursively();
}
BENCHMARK(refuseHostileXmlSettings)->DenseRange(0, hostileCount - 1)->Unit(benchmark::kMillisecond);

static void refuseHostileCatalogue(benchmark::State& state)
{
    const std::string valid = "<firmwares><firmware pid=\"133\" fw=\"a.bin\"/></firmwares>";
    const auto hostile = nerrow::test::hostileVariantsOf(valid)[(size_t) state.range(0)];
    state.SetLabel(hostile.name);
    const juce::MemoryBlock body(hostile.text.data(), hostile.text.size());

    for (auto _ : state)
    {
        // A fresh catalogue each round, so one read does not add to the next.
        quorvale::FirmwareCatalogue firmwares("firmwares");
        if (quorvale::readFirmwareCatalogue(body, 133, firmwares).wasOk())
            state.SkipWithError("a hostile catalogue was read");
    }
}
BENCHMARK(refuseHostileCatalogue)->DenseRange(0, hostileCount - 1)->Unit(benchmark::kMillisecond);

// Documents of about 1 MiB that pass or nearly pass: siblings, the widest elements accepted,
// one element past the widest, long text.
static void readLargestDocuments(benchmark::State& state)
{
    const nerrow::OutsideXmlLimits limits;
    std::string text = "<a>";
    const auto fill = [&](const std::string& piece)
    {
        // Pieces are added while the result stays more than 4 bytes under maxBytes, which leaves
        // room for the closing "</a>".
        while (text.size() + piece.size() + 4 < limits.maxBytes)
            text += piece;
    };
    std::string wide = "<b";
    // Exactly maxAttributes empty attributes, named a0, a1, and so on.
    for (int i = 0; i < limits.maxAttributes; ++i)
        wide += " a" + std::to_string(i) + "=\"\"";
    wide += "/>";
    std::string tooWide = "<b";
    // Attribute names come from the current length, which grows each time, so they stay distinct
    // until the element is within 20 bytes of maxBytes.
    while (tooWide.size() + 20 < limits.maxBytes)
        tooWide += " a" + std::to_string(tooWide.size()) + "=\"\"";

    switch (state.range(0))
    {
    case 0:
        state.SetLabel("siblings");
        fill("<b/>");
        break;
    case 1:
        state.SetLabel("widest elements");
        fill(wide);
        break;
    case 2:
        state.SetLabel("one element of 1 MiB of attributes");
        // A single element with no fill, far past maxAttributes.
        text += tooWide + "/>";
        break;
    default:
        state.SetLabel("text and references");
        fill("x &amp; &#x1F3B9; ");
        break;
    }
    text += "</a>";

    for (auto _ : state)
        benchmark::DoNotOptimize(nerrow::parseOutsideXml(text.data(), text.size(), limits));
}
BENCHMARK(readLargestDocuments)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

static void refuseSettingsInflatingTo512MB(benchmark::State& state)
{
    const auto folder = juce::File::createTempFile("nerrow-bench");
    const auto bomb = folder.getSiblingFile(folder.getFileName() + ".bomb");
    {
        // The scope ends before copying, so the gzip stream and the file are flushed and closed
        // first.
        juce::FileOutputStream out(bomb);
        // The CPRP magic is written uncompressed. Inside the gzip stream come the count 1, the key
        // "modes" with its terminating NUL (6 bytes), 512 runs of 1 MiB of spaces, and a NUL that
        // ends the value.
        out.writeInt((int) juce::ByteOrder::makeInt('C', 'P', 'R', 'P'));
        juce::GZIPCompressorOutputStream gzip(out, 9);
        gzip.writeInt(1);
        gzip.write("modes", 6);
        const std::string spaces(1 << 20, ' ');
        for (int i = 0; i < 512; ++i)
            gzip.write(spaces.data(), spaces.size());
        gzip.writeByte(0);
    }

    timeSettingsRefusal(state, folder,
                        [&bomb](const juce::File& target) { bomb.copyFileTo(target); });
    state.counters["compressed_kb"] = (double) bomb.getSize() / 1024.0;
    // The process's peak; run this benchmark alone (--benchmark_filter) to read it.
    state.counters["peak_memory_mb"] = peakMemoryMb();

    // The bomb sits beside the folder, not inside it, so it is deleted on its own.
    bomb.deleteFile();
    folder.deleteRecursively();
}
BENCHMARK(refuseSettingsInflatingTo512MB)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
