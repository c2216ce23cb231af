#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

// What the timing benchmarks share: a machine made busy on purpose, CPU time, the figures'
// summary and their goals.
namespace nerrow::bench
{

// One busy loop (`while :; do :; done`) per processor for the lifetime of the object, so that a
// figure can be taken with every core busy. The loops end with the object, or with this process
// should it die first.
class BusyLoops
{
public:
    BusyLoops();
    ~BusyLoops();

    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

    int count() const { return (int) loops.size(); }

private:
    std::vector<pid_t> loops;
};

// The one-minute load average, as the machine reports it.
double loadAverage();

// CPU time of this whole process (every thread), in ms.
double processCpuMs();

// A field of /proc/<pid>/status in KiB (VmRSS, RssAnon...); -1 when there is none.
double statusKiB(pid_t pid, const std::string& field);

double median(std::vector<double> values);

class Goals;

// The runs of a paced benchmark under one load.
struct PacedRuns
{
    std::vector<double> loadAverages;
    int busyLoops = 0;
    // Each run's wall time as a ratio to its pacing floor, and its CPU time.
    std::vector<double> ratios;
    std::vector<double> cpuMs;

    // Notes the load, and starts the busy loops when asked; keep them while the runs go on.
    std::unique_ptr<BusyLoops> start(bool busy);
};

// Runs the registered benchmarks as Google Benchmark's own main does; false for arguments it
// does not know.
bool runBenchmarks(int argc, char** argv);

// Prints what the runs under that load took and checks their median ratio against the goal
// for the load.
void reportRatios(const std::string& what, bool busy, const PacedRuns& runs, double pacingFloorMs,
                  double quietGoal, double busyGoal, Goals& goals);

// Figures checked against goals; prints each line and remembers whether any goal was missed.
class Goals
{
public:
    // value at most limit.
    void atMost(const std::string& what, double value, double limit, const std::string& unit);
    // value at least limit.
    void atLeast(const std::string& what, double value, double limit, const std::string& unit);

    // 0 when every goal was met, else 1; prints the verdict.
    int verdict() const;

private:
    void report(const std::string& what, double value, double limit, const std::string& unit,
                bool met, const char* relation);

    int missed = 0;
    int checked = 0;
};

} // namespace nerrow::bench
