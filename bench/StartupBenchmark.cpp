#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/PrivateFolders.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <vector>

// Cold start of the editor to its window being shown, and its resident memory once idle, each
// as a ratio to a minimal JUCE application that opens an empty window, measured in the same
// run on a display of its own. Prints the figures; exits 1 when a ratio is above the goal.

using nerrow::test::DesktopSession;
using nerrow::test::PrivateFolders;
using nerrow::test::SpawnedProcess;

namespace
{

constexpr int rounds = 7;
constexpr int idleMs = 2000;
constexpr double goal = 1.3;

struct Sample
{
    double startMs = -1.0;
    double residentKiB = -1.0;
};

double residentKiB(pid_t pid)
{
    const auto status = juce::File("/proc/" + juce::String(pid) + "/status").loadFileAsString();
    for (const auto& line : juce::StringArray::fromLines(status))
        if (line.startsWith("VmRSS:"))
            return line.fromFirstOccurrenceOf(":", false, false).trim().getDoubleValue();
    return -1.0;
}

// Waits for the first top-level window to be mapped; the time from startMs, or -1.
double waitForMappedWindow(Display* display, double startMs, int timeoutMs)
{
    const int fd = ConnectionNumber(display);
    while (juce::Time::getMillisecondCounterHiRes() - startMs < timeoutMs)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return juce::Time::getMillisecondCounterHiRes() - startMs;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait = {0, 2000};
        ::select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return -1.0;
}

Sample measure(const juce::String& binary, const DesktopSession& desktop)
{
    PrivateFolders folders;
    if (folders.getProblem().isNotEmpty())
        return {};
    const auto command = folders.wrap({binary});

    Display* display = XOpenDisplay(desktop.getDisplay().toRawUTF8());
    if (display == nullptr)
        return {};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    juce::StringPairArray environment;
    environment.set("DISPLAY", desktop.getDisplay());
    Sample sample;
    const double start = juce::Time::getMillisecondCounterHiRes();
    SpawnedProcess program(command, environment);
    sample.startMs = waitForMappedWindow(display, start, 30000);
    XCloseDisplay(display);

    juce::Thread::sleep(idleMs);
    sample.residentKiB = residentKiB(program.getPid());
    program.sendSignal(SIGTERM);
    int exitCode;
    program.waitForExit(10000, exitCode);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    // No window manager: the first map of a top-level window is the program's window showing.
    DesktopSession desktop(false);
    if (!desktop.getProblem().isEmpty())
    {
        std::cerr << "cannot measure: " << desktop.getProblem() << "\n";
        return 2;
    }
    // The editor writes its settings on quit: without folders of its own it would overwrite
    // the machine's settings file, and with it the user's mappings.
    if (const auto problem = PrivateFolders().getProblem(); problem.isNotEmpty())
    {
        std::cerr << "cannot measure without private folders: " << problem << "\n";
        return 2;
    }

    std::vector<double> appStart, appMemory, minimalStart, minimalMemory;
    for (int round = 0; round < rounds; ++round)
    {
        // Alternating, so that a slow moment of the machine hits both alike.
        const auto app = measure(NERROW_APP_BINARY, desktop);
        const auto minimal = measure(NERROW_MINIMAL_BINARY, desktop);
        if (app.startMs < 0 || minimal.startMs < 0 || app.residentKiB < 0 ||
            minimal.residentKiB < 0)
        {
            std::cerr << "a window did not show\n";
            return 2;
        }
        appStart.push_back(app.startMs);
        appMemory.push_back(app.residentKiB);
        minimalStart.push_back(minimal.startMs);
        minimalMemory.push_back(minimal.residentKiB);
    }

    const double startRatio = median(appStart) / median(minimalStart);
    const double memoryRatio = median(appMemory) / median(minimalMemory);
    std::cout << "median of " << rounds << " runs\n"
              << "start to window shown: editor " << median(appStart) << " ms, minimal "
              << median(minimalStart) << " ms, ratio " << startRatio << "\n"
              << "resident memory when idle: editor " << median(appMemory) << " KiB, minimal "
              << median(minimalMemory) << " KiB, ratio " << memoryRatio << "\n"
              << "goal: both ratios at most " << goal << "\n";
    return startRatio <= goal && memoryRatio <= goal ? 0 : 1;
}
