#include "platform/InstanceListener.h"
#include "platform/PendingMessages.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

// The running instance takes a command line from every later start. What it keeps of each should
// come to nothing: reported as the growth of the resident memory per message handled, with the
// message loop running as in the program (argument 0) and with the message thread busy while
// the messages arrive (argument 1). (The heap's own counters see only the main thread's
// arena, not the listener thread's.)

static double residentBytes()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return (double) resident * (double) ::sysconf(_SC_PAGESIZE);
}

static void commandLinesHandedOver(benchmark::State& state)
{
    juce::MessageManager::getInstance();
    const bool messageThreadBusy = state.range(0) == 1;
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("nerrow-bench-" + juce::Uuid().toDashedString());
    folder.createDirectory();
    const auto socketFile = folder.getChildFile("socket");
    {
        int handled = 0;
        nerrow::InstanceListener listener(socketFile, [&](const juce::String&) { ++handled; });
        const auto handOver = [&]
        {
            if (!nerrow::InstanceListener::sendToRunningInstance(socketFile, "--open x.wrem", 1000))
                state.SkipWithError("the listener did not take a message");
            if (!messageThreadBusy)
                nerrow::dispatchPendingMessages();
        };
        // The first messages settle the allocator and JUCE's message queue.
        for (int i = 0; i < 1000; ++i)
            handOver();

        const auto before = residentBytes();
        long messages = 0;
        for (auto _ : state)
        {
            handOver();
            ++messages;
        }
        const auto grown = residentBytes() - before;
        for (int i = 0; i < 100 && handled < 1000 + messages; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        state.counters["resident_bytes_per_message"] = grown / (double) std::max(1L, messages);
        state.counters["handled"] = handled;
    }
    folder.deleteRecursively();
}
BENCHMARK(commandLinesHandedOver)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(100000)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
