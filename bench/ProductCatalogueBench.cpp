#include "core/ProductCatalogue.h"
#include "firmware/PortNameRules.h"
#include "sim/SimMidiBackend.h"

#include <benchmark/benchmark.h>

// The editor identifies every output port at start-up, and the wizard's device dialog runs the
// port-name rules over fresh listings while the user waits.

static void identifyUnknownPortName(benchmark::State& state)
{
    // Fits no row, so every pattern of the list is tried.
    const juce::String name = "  Some Other Vendor USB MIDI Interface Port 1  ";
    for (auto _ : state)
        benchmark::DoNotOptimize(getProductIdFromName(name));
}
BENCHMARK(identifyUnknownPortName);

static void identifyKeyboardPortName(benchmark::State& state)
{
    const juce::String name = "Tessark 8S (Ambrel III)";
    for (auto _ : state)
        benchmark::DoNotOptimize(getProductIdFromName(name));
}
BENCHMARK(identifyKeyboardPortName);

static void countUnitsOverSixteenPorts(benchmark::State& state)
{
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend use(backend);
    backend.addOutputPort("Microsoft GS Wavetable Synth", nullptr);
    for (int i = 0; i < 15; ++i)
        backend.addOutputPort("MIDIOUT" + juce::String(i % 10) + " (Tessark 5S (Ambrel III))",
                              nullptr);

    for (auto _ : state)
        benchmark::DoNotOptimize(quorvale::countUnitsWithProductId(135));
}
BENCHMARK(countUnitsOverSixteenPorts);

BENCHMARK_MAIN();
