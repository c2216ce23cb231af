#include "bench/BenchLoad.h"
#include "platform/RealClock.h"
#include "tests/support/Waiting.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/PrivateFolders.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sys/select.h>
#include <vector>

// The editor's start against a minimal JUCE application that opens a window of the same size,
// built and shown the same way, with one line of text in the same font. Each is timed from its
// own start (the moment it is executed, after the private mount namespace is set up) to the
// first complete paint of its window at its final size: the first moment the window shows what
// it shows once everything has settled, as the X server's damage reports tell. Resident memory
// is read once the window has been idle for the same time after its last paint. Both run in
// turn on a display of their own, once on the machine as it is and once with every core busy.
// Prints the figures and exits 1 when a goal is missed.
//
// nerrow_startup_bench [--rounds N] [--load quiet|busy|both] [--compare EDITOR_BINARY]
// --compare times another build of the editor side by side with this one (before and after a
// change).

using nerrow::monotonicMs;
using nerrow::test::DesktopSession;
using nerrow::test::PrivateFolders;
using nerrow::test::SpawnedProcess;

namespace
{

constexpr double goal = 1.3;
// A window that has not changed for this long has settled.
constexpr double settleMs = 1500.0;
// Memory is read this long after the last paint.
constexpr double idleMs = 2000.0;
constexpr double timeoutMs = 30000.0;

struct Sample
{
    double startMs = -1.0;
    double residentKiB = -1.0;
};

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Watches the top-level windows of a display: each one's paints, by the X server's time, and
// what it showed after them.
class PaintWatcher
{
public:
    explicit PaintWatcher(const juce::String& displayName)
    {
        // On a loaded machine the server now and then refuses a connection for a moment.
        nerrow::test::waitUntil(
            [&]
            {
                display = XOpenDisplay(displayName.toRawUTF8());
                return display != nullptr;
            },
            nerrow::test::appearTimeoutMs, 20);
        int errorBase = 0;
        if (display == nullptr || !XDamageQueryExtension(display, &damageEventBase, &errorBase))
            return;
        XSetErrorHandler(ignoreXErrors);
        const auto root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureNotifyMask);
        // The pointer away from where the windows come, so that nothing shows it hovering.
        XWarpPointer(display, None, root, 0, 0, 0, 0, 0, 0);
        XSync(display, True);
        usable = true;
    }

    ~PaintWatcher()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool isUsable() const { return usable; }

    // Follows the windows until they have not changed for settleMs (false when nothing painted
    // within the time-out). Then: the X server's time of the first paint after which the final
    // window showed its final picture, and the local time of the last paint.
    bool watch(std::uint32_t& firstCompleteServerMs, double& lastPaintMs)
    {
        const auto start = monotonicMs();
        double lastDamage = -1.0;
        while (monotonicMs() - start < timeoutMs)
        {
            readEvents(lastDamage);
            if (!dirty.empty())
            {
                for (const auto window : dirty)
                    paints.push_back({window, 0, pictureOf(window)});
                // Events that came during those round trips are of drawing the pictures show.
                readEvents(lastDamage);
                for (auto& paint : paints)
                    if (paint.serverMs == 0)
                        paint.serverMs = lastServerMs[paint.window];
                dirty.clear();
            }
            if (lastDamage > 0 && monotonicMs() - lastDamage > settleMs)
                break;
            waitForEvents(5);
        }
        if (lastDamage < 0)
            return false;

        const auto window = finalWindow();
        const auto final = pictureOf(window);
        for (const auto& paint : paints)
            if (paint.window == window && paint.picture == final && final != 0)
            {
                firstCompleteServerMs = paint.serverMs;
                lastPaintMs = lastDamage;
                return true;
            }
        return false;
    }

private:
    struct Paint
    {
        Window window;
        std::uint32_t serverMs;
        std::uint64_t picture;
    };

    void readEvents(double& lastDamage)
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify &&
                event.xcreatewindow.parent == DefaultRootWindow(display) &&
                !event.xcreatewindow.override_redirect)
            {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
                windows.insert(event.xcreatewindow.window);
            }
            else if (event.type == DestroyNotify)
            {
                windows.erase(event.xdestroywindow.window);
            }
            else if (event.type == damageEventBase + XDamageNotify)
            {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                if (windows.count(damage.drawable) == 0)
                    continue;
                lastServerMs[damage.drawable] = (std::uint32_t) damage.timestamp;
                dirty.insert(damage.drawable);
                lastDamage = monotonicMs();
            }
        }
    }

    void waitForEvents(int ms)
    {
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait = {0, ms * 1000};
        ::select(fd + 1, &readable, nullptr, nullptr, &wait);
    }

    // The largest viewable top-level window.
    Window finalWindow()
    {
        Window best = 0;
        long bestArea = 0;
        for (const auto window : windows)
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable &&
                (long) attributes.width * attributes.height > bestArea)
            {
                best = window;
                bestArea = (long) attributes.width * attributes.height;
            }
        }
        return best;
    }

    // A hash of the window's size and pixels; 0 when it is not viewable.
    std::uint64_t pictureOf(Window window)
    {
        XWindowAttributes attributes;
        if (window == 0 || XGetWindowAttributes(display, window, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return 0;
        auto* image = XGetImage(display, window, 0, 0, (unsigned) attributes.width,
                                (unsigned) attributes.height, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        std::uint64_t hash = 1469598103934665603ULL;
        const auto mix = [&hash](std::uint64_t value)
        {
            hash ^= value;
            hash *= 1099511628211ULL;
        };
        mix((std::uint64_t) attributes.width << 32 | (std::uint64_t) attributes.height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                mix(XGetPixel(image, x, y));
        XDestroyImage(image);
        return hash == 0 ? 1 : hash;
    }

    Display* display = nullptr;
    int damageEventBase = 0;
    bool usable = false;
    std::set<Window> windows;
    std::set<Window> dirty;
    std::map<Window, std::uint32_t> lastServerMs;
    std::vector<Paint> paints;
};

Sample measure(const juce::String& binary, const DesktopSession& desktop,
               const PrivateFolders& folders)
{
    PaintWatcher watcher(desktop.getDisplay());
    if (!watcher.isUsable())
        return {};

    const auto stampFile = juce::File::createTempFile(".stamp");
    juce::StringPairArray environment;
    environment.set("DISPLAY", desktop.getDisplay());
    SpawnedProcess program(
        folders.wrap({NERROW_EXEC_STAMP_BINARY, stampFile.getFullPathName(), binary}), environment);

    Sample sample;
    std::uint32_t firstCompleteServerMs = 0;
    double lastPaintMs = 0.0;
    if (watcher.watch(firstCompleteServerMs, lastPaintMs))
    {
        // The X server's time is CLOCK_MONOTONIC in whole milliseconds, modulo 2^32.
        const auto stampMs = stampFile.loadFileAsString().trim().getDoubleValue();
        if (stampMs > 0)
            sample.startMs = (double) (std::int32_t)(firstCompleteServerMs -
                                                     (std::uint32_t)(std::uint64_t) stampMs);

        const auto readAt = lastPaintMs + idleMs;
        while (monotonicMs() < readAt)
            juce::Thread::sleep(10);
        sample.residentKiB = nerrow::bench::statusKiB(program.getPid(), "VmRSS");
    }

    stampFile.deleteFile();

    program.sendSignal(SIGTERM);
    int exitCode;
    program.waitForExit(10000, exitCode);
    return sample;
}

struct Program
{
    juce::String name;
    juce::String binary;
    std::vector<double> startMs;
    std::vector<double> residentKiB;
};

// Measures each program in turn, round after round, so that a slow moment of the machine hits
// them alike. False when a window did not show.
bool measureRounds(std::vector<Program>& programs, int rounds, const DesktopSession& desktop,
                   const PrivateFolders& folders)
{
    for (int round = 0; round < rounds; ++round)
    {
        std::printf("  round %d:", round + 1);
        for (auto& program : programs)
        {
            const auto sample = measure(program.binary, desktop, folders);
            if (sample.startMs < 0 || sample.residentKiB < 0)
            {
                std::printf("\n%s: no complete window\n", program.name.toRawUTF8());
                return false;
            }
            program.startMs.push_back(sample.startMs);
            program.residentKiB.push_back(sample.residentKiB);
            std::printf("  %s %.0f ms %.0f KiB", program.name.toRawUTF8(), sample.startMs,
                        sample.residentKiB);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    int rounds = 7;
    juce::String load = "both";
    juce::String compare;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String option(argv[i]);
        if (option == "--rounds")
            rounds = juce::jmax(1, juce::String(argv[i + 1]).getIntValue());
        else if (option == "--load")
            load = argv[i + 1];
        else if (option == "--compare")
            compare = argv[i + 1];
    }

    // No window manager: the program's own window is the top-level window that shows.
    DesktopSession desktop(false);
    if (!desktop.getProblem().isEmpty())
    {
        std::cerr << "cannot measure: " << desktop.getProblem() << "\n";
        return 2;
    }
    // The editor writes its settings on quit: without folders of its own it would overwrite
    // the machine's settings file, and with it the user's mappings.
    PrivateFolders folders;
    if (const auto problem = folders.getProblem(); problem.isNotEmpty())
    {
        std::cerr << "cannot measure without private folders: " << problem << "\n";
        return 2;
    }

    nerrow::bench::Goals goals;
    for (const bool busy : {false, true})
    {
        if (load != "both" && load != (busy ? "busy" : "quiet"))
            continue;
        std::vector<Program> programs{{"editor", NERROW_APP_BINARY, {}, {}},
                                      {"minimal", NERROW_MINIMAL_BINARY, {}, {}}};
        if (compare.isNotEmpty())
            programs.push_back({"compared", compare, {}, {}});

        const std::string name = busy ? "busy" : "quiet";
        std::printf("\nStart to first complete paint, %s: load average %.2f at start, %d rounds\n",
                    name.c_str(), nerrow::bench::loadAverage(), rounds);
        std::unique_ptr<nerrow::bench::BusyLoops> loops;
        if (busy)
        {
            loops = std::make_unique<nerrow::bench::BusyLoops>();
            std::printf("  %d busy loops\n", loops->count());
        }
        if (!measureRounds(programs, rounds, desktop, folders))
            return 2;
        loops.reset();

        const auto& minimal = programs[1];
        for (const auto& program : programs)
            std::printf("  %-8s median start %7.1f ms, idle memory %8.0f KiB (%.3f of the "
                        "minimal's)\n",
                        program.name.toRawUTF8(), nerrow::bench::median(program.startMs),
                        nerrow::bench::median(program.residentKiB),
                        nerrow::bench::median(program.residentKiB) /
                            nerrow::bench::median(minimal.residentKiB));
        if (compare.isNotEmpty())
            std::printf("  compared: start ratio %.3f\n",
                        nerrow::bench::median(programs[2].startMs) /
                            nerrow::bench::median(minimal.startMs));
        goals.atMost(name + ": editor's start as a ratio to the minimal's",
                     nerrow::bench::median(programs[0].startMs) /
                         nerrow::bench::median(minimal.startMs),
                     goal, "");
    }
    return goals.verdict();
}
