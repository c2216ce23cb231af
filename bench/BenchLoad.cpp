/*
 * Linux helpers for the timing benchmarks. BusyLoops forks one shell spin loop per processor and
 * kills and reaps them when destroyed. The /proc and clock readers supply load, memory and CPU
 * figures. PacedRuns::start notes the load and hands back the loops, which must be held for as
 * long as the runs go on. reportRatios later summarises the runs into a Goals object, whose
 * verdict, called last, becomes the exit status.
 */
#include "bench/BenchLoad.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nerrow::bench
{

BusyLoops::BusyLoops()
{
    // hardware_concurrency may return 0; at least one loop still starts.
    const auto processors = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < processors; ++i)
    {
        // The child asks to be killed when its parent dies, then becomes the spin loop. _exit(127)
        // is reached only if exec fails. A failed fork adds no pid, so count() can be less than
        // the number of processors.
        const auto pid = ::fork();
        if (pid == 0)
        {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::execl("/bin/sh", "sh", "-c", "while :; do :; done", (char*) nullptr);
            ::_exit(127);
        }
        if (pid > 0)
            loops.push_back(pid);
    }
}

BusyLoops::~BusyLoops()
{
    // Every loop is killed before any is waited for, and waiting reaps them so none is left as a
    // zombie.
    for (const auto pid : loops)
        ::kill(pid, SIGKILL);
    for (const auto pid : loops)
        ::waitpid(pid, nullptr, 0);
}

double loadAverage()
{
    // The value stays -1 when /proc/loadavg cannot be read; its first field is the one-minute
    // average.
    double load = -1.0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

double processCpuMs()
{
    timespec cpu;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    // E.g. 2 s and 500000 ns give 2000.5 ms.
    return (double) cpu.tv_sec * 1000.0 + (double) cpu.tv_nsec / 1.0e6;
}

double statusKiB(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string name;
    double value;
    // Each line's first word is compared with the field plus a colon, e.g. "VmRSS:   1234 kB"
    // gives 1234 for "VmRSS"; other lines are skipped whole. A failed number read ends the loop
    // with -1.
    while (status >> name)
    {
        if (name == field + ":" && status >> value)
            return value;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return -1.0;
}

// The vector is taken by value, so sorting leaves the caller's copy alone. Empty gives 0;
// {3,1,2,4} sorts to 1,2,3,4 and gives (2+3)/2 = 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::unique_ptr<BusyLoops> PacedRuns::start(bool busy)
{
    // The load is noted before any loop starts, so it shows the machine before this benchmark's
    // own load.
    loadAverages.push_back(loadAverage());
    auto loops = busy ? std::make_unique<BusyLoops>() : nullptr;
    busyLoops = loops != nullptr ? loops->count() : 0;
    return loops;
}

bool runBenchmarks(int argc, char** argv)
{
    // Initialize takes out the arguments it knows, and any that are left make the run fail.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

void reportRatios(const std::string& what, bool busy, const PacedRuns& runs, double pacingFloorMs,
                  double quietGoal, double busyGoal, Goals& goals)
{
    // With no runs, nothing is printed and no goal is checked.
    if (runs.ratios.empty())
        return;
    const std::string load = busy ? "busy" : "quiet";
    std::printf("\n%s, %s: %d busy loops, load average %.2f at start, %d runs\n", what.c_str(),
                load.c_str(), runs.busyLoops, median(runs.loadAverages), (int) runs.ratios.size());
    std::printf("  ratio to the %.0f ms pacing floor: median %.4f, highest %.4f\n", pacingFloorMs,
                median(runs.ratios), *std::max_element(runs.ratios.begin(), runs.ratios.end()));
    std::printf("  CPU time per run: median %.1f ms\n", median(runs.cpuMs));
    // Only the median ratio is checked against a goal; the highest ratio and the CPU time are
    // printed only.
    goals.atMost(load + ": ratio to the pacing floor (median)", median(runs.ratios),
                 busy ? busyGoal : quietGoal, "");
}

void Goals::atMost(const std::string& what, double value, double limit, const std::string& unit)
{
    report(what, value, limit, unit, value <= limit, "at most");
}

void Goals::atLeast(const std::string& what, double value, double limit, const std::string& unit)
{
    report(what, value, limit, unit, value >= limit, "at least");
}

void Goals::report(const std::string& what, double value, double limit, const std::string& unit,
                   bool met, const char* relation)
{
    // Every check counts toward checked; unmet ones also count toward missed.
    ++checked;
    if (!met)
        ++missed;
    std::printf("  %-44s %10.4f %-3s goal %s %.4g %s: %s\n", what.c_str(), value, unit.c_str(),
                relation, limit, unit.c_str(), met ? "met" : "MISSED");
}

int Goals::verdict() const
{
    if (missed == 0)
        std::printf("all %d goals met\n", checked);
    else
        std::printf("%d of %d goals MISSED\n", missed, checked);
    // Flushed so the verdict appears before the process exits with the returned status.
    std::fflush(stdout);
    return missed == 0 ? 0 : 1;
}

} // namespace nerrow::bench
