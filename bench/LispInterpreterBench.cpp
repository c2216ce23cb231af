// Evaluating (+ 1 (+ 1 ... 0)) nested 2,000, 4,000 and 8,000 deep. Time and the peak of heap memory
// in use grow linearly with the depth: each doubling may cost at most 2.5 times the step before.
#include "interp/LispEnvironment.h"
#include "interp/LispInterpreter.h"
#include "interp/LispPrimitives.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace
{

// Heap bytes in use, and their peak, counted by the allocation functions below. Evaluation runs
// on a thread of its own, hence the atomics.
std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void noteAllocated(void* block)
{
    const std::size_t now = heapInUse += malloc_usable_size(block);
    std::size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now))
    {
    }
}

std::string nestedSum(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "(+ 1 ";
    return text + "0" + std::string(static_cast<std::size_t>(depth), ')');
}

void evaluateNestedSum(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    LispEnvironment global;
    installPrimitives(global);
    const LispCell program = parseText(nestedSum(depth));

    std::size_t peak = 0;
    for (auto _ : state)
    {
        const std::size_t before = heapInUse;
        heapPeak = before;
        const LispCell result = evaluate(program, &global);
        peak = std::max(peak, heapPeak - before);
        if (result.text != std::to_string(depth))
            state.SkipWithError("wrong result");
    }
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    state.SetComplexityN(depth);
}

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    noteAllocated(block);
    return block;
}

// The operator new above takes its blocks from malloc, so free is the right way back; GCC, once
// it inlines the replaced operators, sees only "new" meeting "free" and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    heapInUse -= malloc_usable_size(block);
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

BENCHMARK(evaluateNestedSum)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
