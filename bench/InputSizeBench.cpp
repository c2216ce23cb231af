#include "bench/BenchLoad.h"
#include "core/QuenPlus.h"
#include "core/SettingsFile.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FirmwareServer.h"
#include "firmware/HttpTransfer.h"
#include "platform/SettingsLocation.h"
#ifdef NERROW_BENCH_DIALOG_ANSWERS
#include "platform/gui/DesktopFileDialog.h"
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

// What each reader of outside input costs per MiB at 0.1, 1 and 10 MiB, fed the shape of input
// that costs it most. A reader must stay linear: ten times the input at most twelve times the
// time, and 1 MiB at most 0.2 s. Inputs past a reader's size limit are timed too, since refusing
// must be cheap as well. Figures are CPU time of the reading thread, the least of a few runs.
//
//     nerrow_input_size_bench [--up-to=<bytes>] [part of a kind or shape name...]
//
// --up-to leaves out the larger sizes and times every size asked for however long the one before
// took, for a look under a profiler.

namespace
{

using nerrow::bench::Goals;

constexpr size_t kib = 1024;
constexpr size_t mib = 1024 * kib;
constexpr double largestSecondsPerMiB = 0.2;
constexpr double largestGrowth = 1.2;
// A size that took longer than this is not followed by ten times it: the goals are missed
// already, and a quadratic reader would take minutes.
constexpr double longestRunSeconds = 1.0;

double threadCpuSeconds()
{
    timespec cpu;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return (double) cpu.tv_sec + (double) cpu.tv_nsec / 1.0e9;
}

// What a reader printed while refusing is not wanted among the figures.
class QuietStandardError
{
public:
    QuietStandardError() : saved(::dup(2))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, 2);
        ::close(null);
    }
    ~QuietStandardError()
    {
        ::dup2(saved, 2);
        ::close(saved);
    }

private:
    int saved;
};

// One input made for a size: its bytes as the reader gets them, and the reading, with what must
// be done again before each reading (untimed).
struct Run
{
    size_t bytes = 0;
    std::function<void()> prepare;
    std::function<void()> read;
};

struct Case
{
    std::string kind;
    std::string shape;
    std::function<Run(size_t)> make;
    // Sizes below 0.1 MiB, for a reader that refuses everything past a smaller limit.
    std::vector<size_t> ownSizes = {};
};

// Repeats unit until about target bytes, between head and tail; filler (one byte) pads to the
// exact size where it fits.
std::string repeated(const std::string& head, const std::function<std::string(size_t)>& unit,
                     const std::string& tail, size_t target, char filler = ' ')
{
    std::string text = head;
    for (size_t i = 0;; ++i)
    {
        const auto piece = unit(i);
        if (text.size() + piece.size() + tail.size() > target)
            break;
        text += piece;
    }
    if (filler != 0 && text.size() + tail.size() < target)
        text.append(target - text.size() - tail.size(), filler);
    return text + tail;
}

std::string repeated(const std::string& head, const std::string& unit, const std::string& tail,
                     size_t target, char filler = ' ')
{
    return repeated(
        head, [&unit](size_t) { return unit; }, tail, target, filler);
}

// Short distinct names: a letter and the number in base 36.
std::string nameOf(size_t i)
{
    std::string name;
    do
    {
        name += "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
        i /= 36;
    } while (i > 0);
    return "n" + name;
}

// Distinct keys of printable characters that compress little.
std::string randomKey(juce::Random& random)
{
    std::string key(12, ' ');
    for (auto& c : key)
        c = (char) (0x21 + random.nextInt(0x7E - 0x21 + 1));
    return key;
}

// JUCE's binary properties form after its magic number: a count, then NUL-ended keys and values.
std::string binaryValues(const std::vector<std::pair<std::string, std::string>>& values)
{
    juce::MemoryOutputStream out;
    out.writeInt((int) values.size());
    for (const auto& [key, value] : values)
    {
        out.write(key.data(), key.size());
        out.writeByte(0);
        out.write(value.data(), value.size());
        out.writeByte(0);
    }
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

std::string withMagic(char a, char b, char c, char d, const std::string& body)
{
    return std::string{a, b, c, d} + body;
}

std::string compressed(const std::string& body)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream gzip(out, 9);
        gzip.write(body.data(), body.size());
    }
    return withMagic('C', 'P', 'R', 'P',
                     std::string(static_cast<const char*>(out.getData()), out.getDataSize()));
}

// Distinct keys with empty values, as many as fill target bytes in the binary form.
std::vector<std::pair<std::string, std::string>> manyKeys(size_t target)
{
    std::vector<std::pair<std::string, std::string>> values;
    size_t size = 8;
    for (size_t i = 0;; ++i)
    {
        auto key = nameOf(i);
        if (size + key.size() + 2 > target)
            break;
        size += key.size() + 2;
        values.emplace_back(std::move(key), std::string());
    }
    return values;
}

// Random keys, as many as make a compressed file of about target bytes.
std::string compressedRandomKeys(size_t target)
{
    juce::Random random(target);
    std::vector<std::pair<std::string, std::string>> values;
    // Random printable keys shrink to about 0.85 of their size; 14 bytes an entry.
    const auto count = (size_t) ((double) target / 0.85 / 14.0);
    for (size_t i = 0; i < count; ++i)
        values.emplace_back(randomKey(random), std::string());
    return compressed(binaryValues(values));
}

// Sequential keys compress well: as many as make a compressed file of about target bytes.
std::string compressedManyKeys(size_t target)
{
    const auto sample = compressed(binaryValues(manyKeys(mib)));
    const auto ratio = (double) sample.size() / (double) mib;
    return compressed(binaryValues(manyKeys((size_t) ((double) target / ratio))));
}

class Folder
{
public:
    Folder() : folder(juce::File::createTempFile("nerrow-input-size")) { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
};

const Folder& scratch()
{
    static Folder folder;
    return folder;
}

juce::File writeScratchFile(const juce::String& name, const std::string& bytes)
{
    const auto file = scratch().get().getChildFile(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

Run settingsFileRun(const std::string& bytes)
{
    const auto file = writeScratchFile("settings.conf", bytes);
    return {bytes.size(),
            {},
            [file]
            {
                juce::PropertiesFile::Options options;
                options.doNotSave = true;
                const SettingsFile settings(file, options);
                if (!settings.wasRead() && !settings.wasRefused())
                    std::abort();
            }};
}

std::string settingsXml(size_t target)
{
    return repeated(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n",
        [](size_t i) { return "<VALUE name=\"" + nameOf(i) + "\" val=\"\"/>"; }, "</PROPERTIES>\n",
        target);
}

// The program's own start: the settings file holding the modes value, read and checked by
// QuenPlus, which also writes the file once to learn whether it can. A value it refuses is kept
// aside, which prepare undoes.
Run storedModesRun(const std::string& modesXml)
{
    const auto source =
        writeScratchFile("modes.conf", compressed(binaryValues({{"modes", modesXml}})));
    return {modesXml.size(),
            [source]
            {
                const auto folder = scratch().get().getChildFile("Quorvale");
                folder.deleteRecursively();
                const auto target = folder.getChildFile("Nerrow/Nerrow.conf");
                target.getParentDirectory().createDirectory();
                source.copyFileTo(target);
            },
            [] { QuenPlus::getInstance()->loadSettings(); }};
}

Run mappingFileRun(const std::string& text)
{
    const auto file = writeScratchFile("mapping.wrem", text);
    return {text.size(), {}, [file] { QuenPlus::getInstance()->loadMapping(file); }};
}

Run catalogueRun(const std::string& text)
{
    auto body = std::make_shared<juce::MemoryBlock>(text.data(), text.size());
    return {text.size(),
            {},
            [body]
            {
                quorvale::FirmwareCatalogue firmwares("firmwares");
                quorvale::readFirmwareCatalogue(*body, 133, firmwares);
            }};
}

const char* const redirectingAddress = "http://127.0.0.1:1/fw.bin";

Run locationRun(const std::string& location)
{
    quorvale::setFirmwareServerBaseUrl("http://127.0.0.1:1/");
    const auto value = juce::String::fromUTF8(location.data(), (int) location.size());
    return {location.size(), {}, [value] {
                quorvale::HttpTransfer::allowedRedirect(redirectingAddress, 302, value);
            }};
}

Run firmwareAddressRun(const std::string& fw)
{
    const auto value = juce::String::fromUTF8(fw.data(), (int) fw.size());
    return {fw.size(), {}, [value] { quorvale::firmwareFileUrl(value); }};
}

std::vector<Case> cases()
{
    const std::string mapHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<map mode=\"Cubase\" name=\"Cubase (MCP)\"><controls>";
    const std::string catalogueHead = "<?xml version=\"1.0\"?>\n<firmwares>";
    const auto escapes = [](size_t) { return std::string("&amp;&lt;&#x1F3B9;"); };

    std::vector<Case> all = {
        {"settings, binary", "many distinct keys",
         [](size_t n)
         { return settingsFileRun(withMagic('P', 'R', 'O', 'P', binaryValues(manyKeys(n)))); }},
        {"settings, compressed", "many distinct keys",
         [](size_t n) { return settingsFileRun(compressedManyKeys(n)); }},
        {"settings, compressed", "random distinct keys",
         [](size_t n) { return settingsFileRun(compressedRandomKeys(n)); }},
        {"settings, XML", "many distinct keys",
         [](size_t n) { return settingsFileRun(settingsXml(n)); }},

        {"stored modes", "many small elements",
         [](size_t n)
         { return storedModesRun(repeated("<modes current=\"Cubase\">", "<m/>", "</modes>", n)); }},
        {"stored modes", "many distinct names",
         [](size_t n)
         {
             return storedModesRun(repeated(
                 "<modes current=\"Cubase\">", [](size_t i) { return "<" + nameOf(i) + "/>"; },
                 "</modes>", n));
         }},
        {"stored modes", "long escaped value",
         [escapes](size_t n)
         { return storedModesRun(repeated("<modes current=\"", escapes, "\"/>", n, 'x')); }},

        {"mapping file", "many controls of no id",
         [mapHead](size_t n)
         { return mappingFileRun(repeated(mapHead, "<c/>", "</controls></map>\n", n)); }},
        {"mapping file", "many distinct names",
         [mapHead](size_t n)
         {
             return mappingFileRun(repeated(
                 mapHead + "</controls>", [](size_t i) { return "<" + nameOf(i) + "/>"; },
                 "</map>\n", n));
         }},
        {"mapping file", "long escaped value",
         [](size_t n)
         {
             return mappingFileRun(repeated(
                 "<map mode=\"Cubase\" name=\"", [](size_t) { return std::string("&amp;&lt;"); },
                 "\"><controls/></map>", n, 'x'));
         }},

        {"catalogue", "other products, then one",
         [catalogueHead](size_t n) {
             return catalogueRun(
                 repeated(catalogueHead, "<e/>", "<e pid=\"133\"/></firmwares>", n));
         }},
        {"catalogue", "alternating products",
         [catalogueHead](size_t n)
         {
             return catalogueRun(repeated(
                 catalogueHead,
                 [](size_t i) { return std::string(i % 2 == 0 ? "<e/>" : "<e pid=\"133\"/>"); },
                 "</firmwares>", n));
         }},
        {"catalogue", "many distinct names",
         [catalogueHead](size_t n)
         {
             return catalogueRun(repeated(
                 catalogueHead, [](size_t i) { return "<" + nameOf(i) + " pid=\"133\"/>"; },
                 "</firmwares>", n));
         }},

        {"Location value", "characters to escape",
         [](size_t n) { return locationRun(repeated("/", " ", "", n, 0)); }},
        {"Location value", "dot segments",
         [](size_t n) { return locationRun(repeated("/", "a/../", "x", n, 0)); }},
        {"firmware address", "characters to escape",
         [](size_t n) { return firmwareAddressRun(repeated("fw", " ", ".bin", n, 0)); }},
    };

#ifdef NERROW_BENCH_DIALOG_ANSWERS
    const auto dialogRun = [](const std::string& answer)
    {
        auto output = std::make_shared<juce::MemoryBlock>(answer.data(), answer.size());
        return Run{answer.size(), {}, [output] { nerrow::parseDesktopFileDialogAnswer(*output); }};
    };
    // The dialog's answer is one path of at most 64 KiB.
    const std::vector<size_t> answerSizes{64 * kib / 10, 64 * kib};
    for (const auto& [shape, unit] :
         std::vector<std::pair<std::string, std::string>>{{"\"./\" segments", "./"},
                                                          {"\"..\" segments", "a/../"},
                                                          {"\"//\" runs", "a//"},
                                                          {"long name", "a"}})
        all.push_back({"dialog answer", shape,
                       [dialogRun, unit = unit](size_t n)
                       { return dialogRun(repeated("/", unit, "x\n", n, 0)); },
                       answerSizes});
#endif

    return all;
}

struct Timing
{
    size_t bytes = 0;
    double seconds = 0;
    double wallSeconds = 0;
    int runs = 0;
};

// The least CPU time of a few runs, which on a busy machine vary by half: at least three unless
// one takes longer than longestRunSeconds, at most five, and no more once a second is spent.
Timing timeRuns(const Run& run)
{
    Timing timing{run.bytes, 1.0e9, 1.0e9, 0};
    double spent = 0;
    while (timing.runs < 5 && (timing.runs < 3 || spent < 1.0) &&
           (timing.runs == 0 || timing.seconds <= longestRunSeconds))
    {
        if (run.prepare)
            run.prepare();
        const QuietStandardError quiet;
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        const auto start = threadCpuSeconds();
        run.read();
        const auto seconds = threadCpuSeconds() - start;
        const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
        timing.seconds = std::min(timing.seconds, seconds);
        timing.wallSeconds = std::min(timing.wallSeconds, wall);
        spent += wall;
        ++timing.runs;
    }
    return timing;
}

std::string sizeText(size_t bytes)
{
    char text[32];
    if (bytes >= mib / 10)
        std::snprintf(text, sizeof(text), "%.2f MiB", (double) bytes / (double) mib);
    else
        std::snprintf(text, sizeof(text), "%.1f KiB", (double) bytes / (double) kib);
    return text;
}

double perMiB(const Timing& timing)
{
    return timing.seconds / ((double) timing.bytes / (double) mib);
}

// Times one series of sizes, each ten times the one before, and checks its goals.
void timeSeries(const Case& c, const std::vector<size_t>& sizes, bool skipAfterLongRuns,
                Goals& goals)
{
    const auto name = c.kind + " (" + c.shape + ")";
    std::vector<Timing> timings;
    for (const auto size : sizes)
    {
        const auto label = name + ", " + sizeText(size);
        if (skipAfterLongRuns && !timings.empty() && timings.back().seconds > longestRunSeconds)
        {
            std::printf("  %-62s not timed: the size before took %.1f s\n", label.c_str(),
                        timings.back().seconds);
            goals.atMost(label + ", not timed", 1, 0, "");
            break;
        }
        const auto timing = timeRuns(c.make(size));
        std::printf("  %-62s %9.4f s/MiB  (%.4f s, wall %.4f s, %d runs)\n", label.c_str(),
                    perMiB(timing), timing.seconds, timing.wallSeconds, timing.runs);
        std::fflush(stdout);

        if (size == mib)
            goals.atMost(label + ", s/MiB", perMiB(timing), largestSecondsPerMiB, "s");
        if (!timings.empty())
            goals.atMost(label + ", s/MiB to the size before",
                         perMiB(timing) / perMiB(timings.back()), largestGrowth, "");
        timings.push_back(timing);
    }
}

struct Selection
{
    std::vector<juce::String> names;
    size_t largest = 10 * mib;
    bool profiling = false;

    // The arguments: parts of kind or shape names, and "--up-to=<bytes>".
    bool read(int argc, char** argv)
    {
        for (int i = 1; i < argc; ++i)
        {
            const juce::String argument(argv[i]);
            if (argument.startsWith("--up-to="))
            {
                profiling = true;
                largest =
                    (size_t) argument.fromFirstOccurrenceOf("=", false, false).getLargeIntValue();
            }
            else if (argument.startsWith("-"))
                return false;
            else
                names.push_back(argument);
        }
        return true;
    }

    bool wants(const Case& c) const
    {
        const auto name = juce::String(c.kind + " (" + c.shape + ")");
        return names.empty() ||
               std::any_of(names.begin(), names.end(),
                           [&](const juce::String& part) { return name.containsIgnoreCase(part); });
    }

    std::vector<size_t> sizesOf(std::vector<size_t> sizes) const
    {
        sizes.erase(std::remove_if(sizes.begin(), sizes.end(),
                                   [this](size_t size) { return size > largest; }),
                    sizes.end());
        return sizes;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Selection selection;
    if (!selection.read(argc, argv))
    {
        std::fprintf(stderr, "usage: %s [--up-to=<bytes>] [part of a kind or shape name...]\n",
                     argv[0]);
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const nerrow::ScopedSettingsFolder settingsFolder(scratch().get());
    QuenPlus::getInstance();

    std::printf("Reading outside input of growing size: CPU time of the reading thread, the least "
                "of up to 5 runs; load average %.2f at start on %d cores\n\n",
                nerrow::bench::loadAverage(), juce::SystemStats::getNumCpus());

    Goals goals;
    for (const auto& c : cases())
    {
        if (!selection.wants(c))
            continue;
        timeSeries(c, selection.sizesOf(c.ownSizes), !selection.profiling, goals);
        timeSeries(c, selection.sizesOf({mib / 10, mib, 10 * mib}), !selection.profiling, goals);
    }

    std::printf("\nload average %.2f at the end\n", nerrow::bench::loadAverage());
    QuenPlus::deleteInstance();
    return goals.verdict();
}
