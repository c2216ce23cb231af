#include "tests/support/desktop/DesktopSession.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace nerrow::test
{

namespace
{

bool isOnPath(const juce::String& program)
{
    juce::StringArray folders;
    folders.addTokens(juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/bin"), ":", {});
    for (const auto& folder : folders)
        if (juce::File(folder).getChildFile(program).existsAsFile())
            return true;
    return false;
}

// Reads the display number Xvfb writes once it accepts clients.
juce::String readDisplayNumber(int fd)
{
    juce::String text;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + scaledMs(appearTimeoutMs);
    while (!text.containsChar('\n'))
    {
        const auto left = (int) (deadline - juce::Time::getMillisecondCounterHiRes());
        pollfd entry = {fd, POLLIN, 0};
        if (left <= 0 || ::poll(&entry, 1, left) <= 0)
            return {};
        char buffer[32];
        const auto count = ::read(fd, buffer, sizeof(buffer));
        if (count <= 0)
            return {};
        text += juce::String(buffer, (size_t) count);
    }
    return text.trim();
}

bool isOneColour(const juce::Image& image)
{
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    const auto first = pixels.getPixelColour(0, 0);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour(x, y) != first)
                return false;
    return true;
}

} // namespace

juce::StringArray DesktopSession::missingPrograms(bool withWindowManager)
{
    juce::StringArray needed{"Xvfb", "xdotool", "xprop", "xwininfo", "import"};
    if (withWindowManager)
        needed.add("openbox");
    juce::StringArray missing;
    for (const auto& program : needed)
        if (!isOnPath(program))
            missing.add(program);
    return missing;
}

DesktopSession::DesktopSession(bool withWindowManager)
{
    const auto missing = missingPrograms(withWindowManager);
    if (!missing.isEmpty())
    {
        problem = "missing programs: " + missing.joinIntoString(", ");
        return;
    }

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
    {
        problem = "no pipe";
        return;
    }
    server =
        std::make_unique<SpawnedProcess>(juce::StringArray{"Xvfb", "-displayfd", "1", "-screen",
                                                           "0", "1280x1024x24", "-nolisten", "tcp"},
                                         juce::StringPairArray(), fds[1]);
    ::close(fds[1]);
    const auto number = readDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (number.isEmpty())
    {
        problem = "Xvfb did not start";
        return;
    }
    display = ":" + number;

    if (withWindowManager)
    {
        juce::StringPairArray environment;
        environment.set("DISPLAY", display);
        // On a loaded machine openbox now and then fails to open the fresh display and ends at
        // once (about one start in fifty); it is started again then, which is harmless since
        // nothing else runs on this display yet.
        const auto managing = [this] {
            return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        };
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            windowManager =
                std::make_unique<SpawnedProcess>(juce::StringArray{"openbox"}, environment);
            // The manager owns the screen once it has set its check window on the root.
            waitUntil([&] { return !windowManager->isRunning() || managing(); }, appearTimeoutMs);
            if (windowManager->isRunning())
                break;
        }
        if (managing())
            return;
        problem = "openbox did not start";
    }
}

DesktopSession::~DesktopSession()
{
    windowManager.reset();
    server.reset();
}

juce::String DesktopSession::run(const juce::StringArray& command, int* exitCode) const
{
    juce::StringArray arguments{"env", "DISPLAY=" + display};
    arguments.addArray(command);
    juce::ChildProcess child;
    if (!child.start(arguments, juce::ChildProcess::wantStdOut))
    {
        if (exitCode != nullptr)
            *exitCode = -1;
        return {};
    }
    const auto output = child.readAllProcessOutput();
    if (exitCode != nullptr)
        *exitCode = (int) child.getExitCode();
    return output;
}

juce::StringArray DesktopSession::findWindows(const juce::String& namePattern, pid_t pid) const
{
    juce::StringArray command{"xdotool", "search", "--all", "--onlyvisible"};
    if (pid > 0)
        command.addArray({"--pid", juce::String(pid)});
    command.addArray({"--name", namePattern});
    return juce::StringArray::fromLines(run(command).trim());
}

juce::String DesktopSession::waitForWindow(const juce::String& namePattern, pid_t pid,
                                           int timeoutMs) const
{
    juce::String window;
    juce::Rectangle<int> lastArea;
    int sameCount = 0;
    waitUntil(
        [&]
        {
            const auto area = window.isEmpty() ? juce::Rectangle<int>() : viewableArea(window);
            if (area.isEmpty())
            {
                const auto windows = findWindows(namePattern, pid);
                window = windows.isEmpty() ? juce::String() : windows[0];
                sameCount = 0;
                lastArea = {};
                return false;
            }
            // The window manager has framed and placed it once its area stops changing.
            sameCount = area == lastArea ? sameCount + 1 : 0;
            lastArea = area;
            return sameCount >= 3;
        },
        timeoutMs);
    return sameCount >= 3 ? window : juce::String();
}

juce::Rectangle<int> DesktopSession::viewableArea(const juce::String& windowId) const
{
    const auto lines = juce::StringArray::fromLines(run({"xwininfo", "-id", windowId}));
    juce::StringPairArray fields;
    for (const auto& line : lines)
        fields.set(line.upToFirstOccurrenceOf(":", false, false).trim(),
                   line.fromFirstOccurrenceOf(":", false, false).trim());
    if (fields["Map State"] != "IsViewable")
        return {};
    return {fields["Absolute upper-left X"].getIntValue(),
            fields["Absolute upper-left Y"].getIntValue(), fields["Width"].getIntValue(),
            fields["Height"].getIntValue()};
}

bool DesktopSession::hasFocus(const juce::String& windowId) const
{
    // Some toolkits (GTK) put the focus on a window of their own inside the top-level one; the
    // window manager then names the top-level one the active window.
    return run({"xdotool", "getwindowfocus", "-f"}).trim() == windowId ||
           run({"xdotool", "getactivewindow"}).trim() == windowId;
}

bool DesktopSession::waitForFocus(const juce::String& windowId, int timeoutMs) const
{
    return waitUntil(
        [&]
        {
            if (hasFocus(windowId))
                return true;
            run({"xdotool", "windowactivate", windowId});
            return false;
        },
        timeoutMs, 100);
}

bool DesktopSession::waitUntilSettled(const juce::String& windowId, int timeoutMs) const
{
    // A text caret blinks on its own.
    constexpr int caretPixels = 64;
    juce::Image last;
    return waitUntil(
        [&]
        {
            if (viewableArea(windowId).isEmpty())
                return false;
            const auto shown = capture(windowId);
            const bool settled =
                shown.isValid() && !isOneColour(shown) && samePixels(shown, last, caretPixels);
            last = shown;
            return settled;
        },
        timeoutMs);
}

juce::Image DesktopSession::capture(const juce::String& windowId) const
{
    const auto file = juce::File::createTempFile(".png");
    run({"import", "-window", windowId, file.getFullPathName()});
    auto image = juce::ImageFileFormat::loadFrom(file);
    file.deleteFile();
    return image;
}

bool samePixels(const juce::Image& a, const juce::Image& b, int tolerated)
{
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData first(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second(b, juce::Image::BitmapData::readOnly);
    int differing = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            if (first.getPixelColour(x, y) != second.getPixelColour(x, y) &&
                ++differing > tolerated)
                return false;
    return true;
}

} // namespace nerrow::test
