// The regular-expression engine against std::regex (ECMAScript) on patterns both read alike.
// Compare each reX benchmark with its stdX twin from the same run.
#include "interp/RegexEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <regex>
#include <string>

namespace
{

// One mebibyte (2^20 = 1,048,576 bytes) for each subject text, so the bytes-per-second figures of
// each re/std twin cover the same input.
constexpr std::size_t textSize = 1 << 20;

// Lower-case words and blanks, with no "velvet" in them (but many a "vel").
const std::string& wordText()
{
    // Built once on the first call and shared by both twins, so building the text stays outside
    // every timed loop.
    static const std::string text = []
    {
        const char* const words[] = {"lorem",   "ipsum",    "dolor",   "sit",
                                     "amet",    "keyboard", "mapping", "firmware",
                                     "channel", "velocity", "pedal"};
        std::string result;
        // Index (i * 7) mod 11 steps through all eleven words before repeating, since 7 and 11
        // share no factor: i = 0, 1, 2 give lorem, firmware, sit. Every twelfth word ends in a
        // newline instead of a blank.
        for (unsigned i = 0; result.size() < textSize; ++i)
            result +=
                std::string(words[(i * 7) % std::size(words)]) + ((i % 12) == 11 ? "\n" : " ");
        // Cuts the text to exactly textSize bytes, so it may end partway through a word.
        result.resize(textSize);
        return result;
    }();
    return text;
}

// Log lines of the usual length, each with one date.
const std::string& logText()
{
    static const std::string text = []
    {
        const char* const devices[] = {"Tessark 8S (Ambrel III)", "Tessark 4S (Ambrel III)",
                                       "Quorvale Hub"};
        std::string result;
        char line[256];
        for (unsigned i = 0; result.size() < textSize; ++i)
        {
            // Every date field is zero-padded, so each line's date is four, two and two digits and
            // fits datePattern; the time uses colons and does not. Years run 2000 to 2024, months
            // 1 to 12, days 1 to 28.
            std::snprintf(line, sizeof line,
                          "%04u-%02u-%02u %02u:%02u:%02u INFO nerrow: sent mapping %u to %s on "
                          "port %u, %u bytes\n",
                          2000 + i % 25, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60,
                          i % 11, devices[i % std::size(devices)], i % 4, 142 + i % 2);
            result += line;
        }
        // The last line may be cut short here, so the matches counter counts the cut text rather
        // than whole lines.
        result.resize(textSize);
        return result;
    }();
    return text;
}

const char* const absentLiteral = "velvet";
const char* const datePattern = "\\d\\d\\d\\d-\\d\\d-\\d\\d";

void reAbsentLiteral(benchmark::State& state)
{
    const std::string& text = wordText();
    for (auto _ : state)
        benchmark::DoNotOptimize(reMatch(absentLiteral, text.c_str()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void stdAbsentLiteral(benchmark::State& state)
{
    const std::string& text = wordText();
    // Compiled once before the loop, so only the search is timed, while reMatch is handed the
    // pattern text on every call.
    const std::regex regex(absentLiteral, std::regex::ECMAScript);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::regex_search(text, regex));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void reAllDates(benchmark::State& state)
{
    const std::string& text = logText();
    std::int64_t found = 0;
    for (auto _ : state)
    {
        // Reset on each pass so that the counter reports the matches of a single pass.
        found = 0;
        const char* start = nullptr;
        const char* end = nullptr;
        // A return of 1 means a match with [start, end) set. The next search starts at end, so
        // matches never overlap, and any other return value ends the loop.
        for (const char* p = text.c_str(); reSearch(datePattern, p, &start, &end) == 1; p = end)
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void stdAllDates(benchmark::State& state)
{
    const std::string& text = logText();
    const std::regex regex(datePattern, std::regex::ECMAScript);
    std::int64_t found = 0;
    for (auto _ : state)
    {
        // sregex_iterator steps through successive non-overlapping matches; std::distance counts
        // them, giving the same figure as the loop in reAllDates.
        found = std::distance(std::sregex_iterator(text.begin(), text.end(), regex),
                              std::sregex_iterator());
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

// No b anywhere: every start position backs off through the whole rest of the run.
void reStarBackOff(benchmark::State& state)
{
    const std::string run(std::size_t(state.range(0)), 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(reMatch("a*b", run.c_str()));
}

void stdStarBackOff(benchmark::State& state)
{
    const std::string run(std::size_t(state.range(0)), 'a');
    // The compiled regex is built before the loop, so only the searches over the run are timed.
    const std::regex regex("a*b", std::regex::ECMAScript);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::regex_search(run, regex));
}

// The engine compiles on every call; against an empty subject that is nearly all a call costs.
void reCompileCost(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reMatch(datePattern, ""));
}

void stdCompileCost(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Built inside the loop, so each iteration pays for one compile, the counterpart of
        // reMatch compiling on every call.
        std::regex regex(datePattern, std::regex::ECMAScript);
        benchmark::DoNotOptimize(regex);
    }
}

} // namespace

BENCHMARK(reAbsentLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(stdAbsentLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(reAllDates)->Unit(benchmark::kMillisecond);
BENCHMARK(stdAllDates)->Unit(benchmark::kMillisecond);
// Runs of 16, 64, 256, 1024 and 4096 'a's, each four times the last, show how the time grows with
// the length of the run.
BENCHMARK(reStarBackOff)->RangeMultiplier(4)->Range(16, 4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(stdStarBackOff)->RangeMultiplier(4)->Range(16, 4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(reCompileCost)->Unit(benchmark::kNanosecond);
BENCHMARK(stdCompileCost)->Unit(benchmark::kNanosecond);

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
