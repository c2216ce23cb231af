#include "bench/BenchLoad.h"
#include "core/QuenPlus.h"
#include "platform/MidiPorts.h"
#include "platform/SettingsLocation.h"
#include "sim/SimKeyboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

// A transfer's pauses add up to 74 ms (2 ms after the header, 72 of 1 ms); everything else it
// does should cost little beside them. Each run is timed against that floor, once on the machine
// as it is and once with every core kept busy; the keyboard's record of when each message came
// shows that no pause was cut short. Prints the figures and exits 1 when a goal is missed.

namespace
{

constexpr double pacingFloorMs = 74.0;
constexpr int runs = 20;
constexpr double quietGoal = 1.02;
constexpr double busyGoal = 1.10;

struct Figures : nerrow::bench::PacedRuns
{
    double shortestHeaderPauseMs = 1.0e9;
    double shortestPairPauseMs = 1.0e9;
};

std::map<bool, Figures> figures;

// The pauses of one transfer as the keyboard saw them: after the header (message 1), and after
// every second message from the first data byte (message 2) on.
void notePauses(const nerrow::sim::SimKeyboard::Transfer& transfer, Figures& into)
{
    const auto& times = transfer.times;
    if (times.size() < 146)
        return;
    into.shortestHeaderPauseMs = std::min(into.shortestHeaderPauseMs, times[2] - times[1]);
    for (size_t i = 3; i + 1 < times.size(); i += 2)
        into.shortestPairPauseMs = std::min(into.shortestPairPauseMs, times[i + 1] - times[i]);
}

// One service object serves the whole process; it is never deleted, so it never saves.
struct Rig
{
    const juce::String port = "Tessark 8S (Ambrel III)";
    const juce::File settings = juce::File::createTempFile("nerrow-bench");
    nerrow::ScopedSettingsFolder settingsFolder{settings};
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend use{backend};
    nerrow::sim::SimKeyboard keyboard{backend, port};
};

} // namespace

static void transferToSimulatedKeyboard(benchmark::State& state)
{
    const bool busy = state.range(0) != 0;
    static Rig rig;
    auto& keyboard = rig.keyboard;
    auto& service = *QuenPlus::getInstance();
    service.setOutputDeviceName(rig.port);

    auto& into = figures[busy];
    const auto loops = into.start(busy);

    for (auto _ : state)
    {
        const auto cpuStart = nerrow::bench::processCpuMs();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = service.sendMapping();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        const auto cpu = nerrow::bench::processCpuMs() - cpuStart;

        if (result.failed())
            state.SkipWithError(result.getErrorMessage().toRawUTF8());
        state.SetIterationTime(elapsed / 1000.0);
        into.ratios.push_back(elapsed / pacingFloorMs);
        into.cpuMs.push_back(cpu);
        const auto transfers = keyboard.getTransfers();
        if (transfers.empty() || !transfers.back().error.isEmpty())
            state.SkipWithError("the keyboard did not take the transfer");
        else
            notePauses(transfers.back(), into);
    }
    state.counters["ratio_to_pacing_floor"] = nerrow::bench::median(into.ratios);
    state.counters["cpu_ms"] = nerrow::bench::median(into.cpuMs);
}
BENCHMARK(transferToSimulatedKeyboard)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(runs)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!nerrow::bench::runBenchmarks(argc, argv))
        return 2;

    nerrow::bench::Goals goals;
    for (const auto& [busy, f] : figures)
    {
        if (f.ratios.empty())
            continue;
        const std::string load = busy ? "busy" : "quiet";
        nerrow::bench::reportRatios("Mapping transfer", busy, f, pacingFloorMs, quietGoal, busyGoal,
                                    goals);
        goals.atLeast(load + ": shortest pause after the header", f.shortestHeaderPauseMs, 2.0,
                      "ms");
        goals.atLeast(load + ": shortest pause after a message pair", f.shortestPairPauseMs, 1.0,
                      "ms");
    }
    return goals.verdict();
}
