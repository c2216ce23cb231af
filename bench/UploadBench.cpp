#include "firmware/MidiInputHandler.h"
#include "firmware/WizardState.h"
#include "platform/MidiPorts.h"
#include "sim/SimUpgradeableDevice.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

// One upload of a 64 KiB image (128 blocks) to a simulated device that answers at once, in real
// time, against the pauses the protocol itself demands: 1 ms after every second message, 27 for
// the three control packets with their start markers and 265 per block. Reported as the ratio of
// the wall time to that floor.

namespace
{

class SilentOwner : public quorvale::UploadOwner
{
public:
    int getCurrentProductId() const override { return 134; }
    void setUploadProgress(int, int, int) override {}
    void setProgressText(const juce::String&) override {}
};

} // namespace

static void uploadToSimulatedDevice(benchmark::State& state)
{
    constexpr int blocks = 128;
    constexpr double pacingFloorMs = 27.0 + blocks * 265.0;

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

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = engine.uploadFirmware();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        if (result.failed())
            state.SkipWithError(result.getErrorMessage().toRawUTF8());
        state.SetIterationTime(elapsed / 1000.0);
        state.counters["ratio_to_pacing_floor"] = elapsed / pacingFloorMs;
    }

    if (device.getBlocksWritten() != blocks || !device.getProtocolErrors().isEmpty())
        state.SkipWithError("the device did not rebuild the image");
    file.deleteFile();
}
BENCHMARK(uploadToSimulatedDevice)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
