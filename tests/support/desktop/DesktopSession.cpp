#include "tests/support/desktop/DesktopSession.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace nerrow::test
{

namespace
{

constexpr int serverStartMs = 10000;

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
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + serverStartMs;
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
        windowManager = std::make_unique<SpawnedProcess>(juce::StringArray{"openbox"}, environment);
        // The manager owns the screen once it has set its check window on the root.
        for (int i = 0; i < 200; ++i)
        {
            if (run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
                return;
            juce::Thread::sleep(25);
        }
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

juce::StringArray DesktopSession::findWindows(const juce::String& namePattern) const
{
    return juce::StringArray::fromLines(
        run({"xdotool", "search", "--onlyvisible", "--name", namePattern}).trim());
}

juce::String DesktopSession::waitForWindow(const juce::String& namePattern, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    juce::String window;
    juce::String lastGeometry;
    int sameCount = 0;
    do
    {
        if (window.isEmpty())
        {
            const auto windows = findWindows(namePattern);
            window = windows.isEmpty() ? juce::String() : windows[0];
        }
        if (window.isNotEmpty())
        {
            // The window manager has framed and placed it once its geometry stops changing.
            const auto geometry = run({"xwininfo", "-id", window});
            sameCount =
                geometry == lastGeometry && geometry.contains("IsViewable") ? sameCount + 1 : 0;
            lastGeometry = geometry;
            if (sameCount >= 3)
                return window;
        }
        juce::Thread::sleep(50);
    } while (juce::Time::getMillisecondCounterHiRes() < deadline);
    return {};
}

juce::Image DesktopSession::capture(const juce::String& windowId) const
{
    const auto file = juce::File::createTempFile(".png");
    run({"import", "-window", windowId, file.getFullPathName()});
    auto image = juce::ImageFileFormat::loadFrom(file);
    file.deleteFile();
    return image;
}

} // namespace nerrow::test
