#include "core/QuenPlus.h"
#include "platform/MidiPorts.h"
#include "platform/SettingsLocation.h"
#include "sim/SimKeyboard.h"

#include <benchmark/benchmark.h>

// A transfer's pauses add up to 74 ms (2 ms after the header, 72 of 1 ms); everything else it
// does should cost little beside them. Reported as the ratio of the wall time to that floor.

static void transferToSimulatedKeyboard(benchmark::State& state)
{
    const juce::String port = "Tessark 8S (Ambrel III)";
    constexpr double pacingFloorMs = 74.0;

    const auto settings = juce::File::createTempFile("nerrow-bench");
    nerrow::ScopedSettingsFolder settingsFolder(settings);
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend use(backend);
    nerrow::sim::SimKeyboard keyboard(backend, port);

    auto& service = *QuenPlus::getInstance();
    service.setOutputDeviceName(port);

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = service.sendMapping();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        if (result.failed())
            state.SkipWithError(result.getErrorMessage().toRawUTF8());
        state.SetIterationTime(elapsed / 1000.0);
        state.counters["ratio_to_pacing_floor"] = elapsed / pacingFloorMs;
    }

    if (keyboard.getFinishedTransferCount() == 0)
        state.SkipWithError("the keyboard received no transfer");
}
BENCHMARK(transferToSimulatedKeyboard)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
