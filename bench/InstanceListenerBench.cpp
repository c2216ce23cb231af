#include "platform/InstanceListener.h"
#include "platform/PendingMessages.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

// The running instance takes a command line from every later start. What it keeps of each should
// come to nothing: reported as heap bytes still in use per message handled, the message loop
// running as in the program.

static void commandLinesHandedOver(benchmark::State& state)
{
    juce::MessageManager::getInstance();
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
            nerrow::dispatchPendingMessages();
        };
        // The first messages settle the allocator and JUCE's message queue.
        for (int i = 0; i < 1000; ++i)
            handOver();

        const auto before = ::mallinfo2().uordblks;
        long messages = 0;
        for (auto _ : state)
        {
            handOver();
            ++messages;
        }
        for (int i = 0; i < 100 && handled < 1000 + messages; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        const auto after = ::mallinfo2().uordblks;
        state.counters["heap_bytes_per_message"] =
            ((double) after - (double) before) / (double) std::max(1L, messages);
        state.counters["handled"] = handled;
    }
    folder.deleteRecursively();
}
BENCHMARK(commandLinesHandedOver)->Iterations(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
