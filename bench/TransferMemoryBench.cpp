#include "bench/BenchLoad.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Waiting.h"
#include "tests/support/desktop/DesktopSession.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <sys/stat.h>

// The simulated build's resident memory over many mapping transfers, each sent as a person
// does: a click on "Send Data", then Return on the "Done!" box. The memory after the first few
// transfers is the baseline; what is left behind per transfer adds up from there. Prints the
// figures and exits 1 when the growth is above the goal.
//
// nerrow_transfer_memory_bench [--transfers N] [--binary NERROWSIM] [--program PREFIX...]
// --binary measures another build of the simulated build (before and after a change); --program
// runs it under another program (heaptrack, valgrind...): the rest of the command line is put in
// front of it.

using nerrow::test::DesktopSession;
using nerrow::test::SpawnedProcess;

namespace
{

constexpr int baselineTransfers = 10;
constexpr double goalKiB = 1024.0;
const juce::String editorWindow = "^Tessark S \\(Ambrel III\\) Wrem";
const juce::String doneBox = "^Send Mapping$";
// The "Send Data" button of the editor's window.
const juce::Point<int> sendDataAt{496, 451};

// Read once the box's picture is gone again, so that each reading sees the same windows.
double residentKiB(pid_t pid, double windowPicturesKiB)
{
    nerrow::test::waitUntil(
        [&] { return nerrow::bench::statusKiB(pid, "RssShmem") <= windowPicturesKiB; },
        nerrow::test::effectTimeoutMs, 5);
    const auto resident = nerrow::bench::statusKiB(pid, "VmRSS");
    std::printf("%8.0f KiB resident (own %6.0f, code %6.0f, window pictures %5.0f)", resident,
                nerrow::bench::statusKiB(pid, "RssAnon"), nerrow::bench::statusKiB(pid, "RssFile"),
                nerrow::bench::statusKiB(pid, "RssShmem"));
    return resident;
}

// One transfer through the window; false when the box did not come or go.
bool sendOnce(const DesktopSession& desktop, const juce::String& window, pid_t pid)
{
    desktop.run({"xdotool", "mousemove", "--window", window, juce::String(sendDataAt.x),
                 juce::String(sendDataAt.y), "click", "1"});
    juce::String box;
    if (!nerrow::test::waitUntil(
            [&]
            {
                const auto boxes = desktop.findWindows(doneBox, pid);
                box = boxes.isEmpty() ? juce::String() : boxes[0];
                return box.isNotEmpty();
            },
            nerrow::test::appearTimeoutMs, 5))
        return false;
    if (!desktop.waitForFocus(box))
        return false;
    desktop.run({"xdotool", "key", "Return"});
    return nerrow::test::waitUntil([&] { return desktop.findWindows(doneBox, pid).isEmpty(); },
                                   nerrow::test::effectTimeoutMs, 5);
}

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    int transfers = 1000;
    juce::String binary = NERROW_SIM_BINARY;
    juce::StringArray command;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String option(argv[i]);
        if (option == "--transfers" && i + 1 < argc)
            transfers = juce::jmax(baselineTransfers + 1, juce::String(argv[++i]).getIntValue());
        else if (option == "--binary" && i + 1 < argc)
            binary = argv[++i];
        else if (option == "--program")
        {
            while (++i < argc)
                command.add(argv[i]);
        }
    }
    command.add(binary);

    DesktopSession desktop(true);
    if (!desktop.getProblem().isEmpty())
    {
        std::cerr << "cannot measure: " << desktop.getProblem() << "\n";
        return 2;
    }
    // Settings, device log and single-instance folder of its own.
    nerrow::test::TempFolder folder;
    const auto runtime = folder.getChildFile("runtime");
    runtime.createDirectory();
    ::chmod(runtime.getFullPathName().toRawUTF8(), 0700);
    juce::StringPairArray environment;
    environment.set("DISPLAY", desktop.getDisplay());
    environment.set("XDG_RUNTIME_DIR", runtime.getFullPathName());
    environment.set("NERROW_SIM_SETTINGS", folder.getChildFile("settings").getFullPathName());
    environment.set("NERROW_SIM_LOG", folder.getChildFile("devices.log").getFullPathName());
    SpawnedProcess program(command, environment);

    const auto window = desktop.waitForWindow(editorWindow);
    if (window.isEmpty() || !desktop.waitUntilSettled(window))
    {
        std::cerr << "the editor's window did not come up\n";
        return 2;
    }
    const auto pid = (pid_t) desktop.run({"xdotool", "getwindowpid", window}).trim().getIntValue();

    const auto windowPicturesKiB = nerrow::bench::statusKiB(pid, "RssShmem");
    double baseline = -1.0;
    double last = -1.0;
    for (int transfer = 1; transfer <= transfers; ++transfer)
    {
        if (!sendOnce(desktop, window, pid))
        {
            std::cerr << "transfer " << transfer << ": the \"Done!\" box did not come and go\n";
            return 2;
        }
        if (transfer % 100 == 0 || transfer == baselineTransfers || transfer == transfers)
        {
            std::printf("after %4d transfers: ", transfer);
            last = residentKiB(pid, windowPicturesKiB);
            std::printf("\n");
            std::fflush(stdout);
            if (transfer == baselineTransfers)
                baseline = last;
        }
    }
    const auto growth = last - baseline;
    std::printf("growth from transfer %d to %d: %.0f KiB (%.2f KiB per transfer); goal at most "
                "%.0f KiB: %s\n",
                baselineTransfers, transfers, growth, growth / (transfers - baselineTransfers),
                goalKiB, growth <= goalKiB ? "met" : "MISSED");

    program.sendSignal(SIGTERM);
    int exitCode;
    program.waitForExit(exitCode);
    return growth <= goalKiB ? 0 : 1;
}
