#include "tests/support/desktop/DesktopSession.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace
{

bool listsTests(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

// nerrow_own_display [--unless-given] COMMAND [ARGUMENT...]: runs the command on an X display of
// its own, which ends with it; exits as the command did. With --unless-given, a display the
// environment names is used instead.
int main(int argc, char* argv[])
{
    int first = 1;
    bool unlessGiven = false;
    if (argc > 1 && std::strcmp(argv[1], "--unless-given") == 0)
    {
        unlessGiven = true;
        ++first;
    }
    if (argc <= first)
    {
        std::cerr << "usage: nerrow_own_display [--unless-given] COMMAND [ARGUMENT...]\n";
        return 2;
    }

    // Listing the tests opens no window, so the build's test discovery starts no display.
    const auto* given = std::getenv("DISPLAY");
    if (listsTests(argc, argv) || (unlessGiven && given != nullptr && *given != '\0'))
    {
        execvp(argv[first], argv + first);
        std::cerr << "own display: cannot run " << argv[first] << ": " << std::strerror(errno)
                  << "\n";
        return 127;
    }

    nerrow::test::DesktopSession desktop(false);
    if (desktop.getProblem().isNotEmpty())
    {
        std::cerr << "own display: " << desktop.getProblem() << "\n";
        return 1;
    }
    juce::StringArray command;
    for (int i = first; i < argc; ++i)
        command.add(argv[i]);
    juce::StringPairArray environment;
    environment.set("DISPLAY", desktop.getDisplay());
    nerrow::test::SpawnedProcess child(command, environment);
    int exitCode = 1;
    // No bound: CTest bounds the test.
    while (child.started() && !child.waitForExit(60000, exitCode))
    {
    }
    return child.started() ? exitCode : 1;
}
