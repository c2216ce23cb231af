#include "bench/BenchLoad.h"
#include "firmware/MidiInputHandler.h"
#include "firmware/WizardState.h"
#include "platform/MidiPorts.h"
#include "sim/SimUpgradeableDevice.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

// One upload of a 64 KiB image (128 blocks) to a simulated device that answers at once, in real
// time, against the pauses the protocol itself demands: 1 ms after every second message, 27 for
// the three control packets with their start markers and 265 per block. Timed against that
// floor, with its CPU time, once on the machine as it is and once with every core kept busy; the
// device's record of when each message came shows that no pause was cut short. Prints the
// figures and exits 1 when a goal is missed. --benchmark_repetitions=N uploads N times per load.

namespace
{

constexpr int blocks = 128;
constexpr double pacingFloorMs = 27.0 + blocks * 265.0;
constexpr double quietGoal = 1.02;
constexpr double busyGoal = 1.10;
constexpr double cpuGoalMs = 1000.0;

class SilentOwner : public quorvale::UploadOwner
{
public:
    int getCurrentProductId() const override { return 134; }
    void setUploadProgress(int, int, int) override {}
    void setProgressText(const juce::String&) override {}
};

struct Figures : nerrow::bench::PacedRuns
{
    double shortestPauseMs = 1.0e9;
};

std::map<bool, Figures> figures;

// From the connect packet's start marker on, every second message is followed by a pause.
double shortestPause(const std::vector<nerrow::sim::SimUpgradeableDevice::ReceivedMessage>& all)
{
    double shortest = 1.0e9;
    for (size_t i = 2; i < all.size(); i += 2)
        shortest = std::min(shortest, all[i].timeMs - all[i - 1].timeMs);
    return shortest;
}

} // namespace

static void uploadToSimulatedDevice(benchmark::State& state)
{
    const bool busy = state.range(0) != 0;

    juce::MessageManager::getInstance();
    quorvale::osVersionLevel = quorvale::currentOsVersionLevel();

    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend use(backend);
    nerrow::sim::SimUpgradeableDevice::Settings settings;
    settings.outputName = settings.inputName = "Tessark 4S (Ambrel III)";
    settings.startInUpgradeMode = true;
    nerrow::sim::SimUpgradeableDevice device(backend, settings);

    const auto file = juce::File::createTempFile(".bin");
    juce::MemoryBlock image(blocks * 512);
    for (size_t i = 0; i < image.getSize(); ++i)
        image[i] = (char) (i * 13);
    file.replaceWithData(image.getData(), image.getSize());

    SilentOwner owner;
    quorvale::MidiInputHandler engine(owner);
    engine.loadFirmware(file);
    engine.openPorts(settings.upgradeOutputName);

    auto& into = figures[busy];
    const auto loops = into.start(busy);

    for (auto _ : state)
    {
        const auto cpuStart = nerrow::bench::processCpuMs();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = engine.uploadFirmware();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        const auto cpu = nerrow::bench::processCpuMs() - cpuStart;

        if (result.failed())
            state.SkipWithError(result.getErrorMessage().toRawUTF8());
        state.SetIterationTime(elapsed / 1000.0);
        state.counters["ratio_to_pacing_floor"] = elapsed / pacingFloorMs;
        state.counters["cpu_s"] = cpu / 1000.0;
        into.ratios.push_back(elapsed / pacingFloorMs);
        into.cpuMs.push_back(cpu);
        into.shortestPauseMs =
            std::min(into.shortestPauseMs, shortestPause(device.getReceivedSinceConnect()));
    }

    if (device.getBlocksWritten() != blocks || !device.getProtocolErrors().isEmpty())
        state.SkipWithError("the device did not rebuild the image");
    file.deleteFile();
}
BENCHMARK(uploadToSimulatedDevice)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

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
        nerrow::bench::reportRatios("64 KiB upload", busy, f, pacingFloorMs, quietGoal, busyGoal,
                                    goals);
        goals.atMost(load + ": CPU time per upload (median)", nerrow::bench::median(f.cpuMs),
                     cpuGoalMs, "ms");
        goals.atLeast(load + ": shortest pause after a message pair", f.shortestPauseMs, 1.0, "ms");
    }
    return goals.verdict();
}
