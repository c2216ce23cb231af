#include "tests/support/desktop/DesktopSession.h"

#include <iostream>

// nerrow_own_display COMMAND [ARGUMENT...]: runs the command on an X display of its own, which
// ends with it; exits as the command did.
int main(int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cerr << "usage: nerrow_own_display COMMAND [ARGUMENT...]\n";
        return 2;
    }
    nerrow::test::DesktopSession desktop(false);
    if (desktop.getProblem().isNotEmpty())
    {
        std::cerr << "own display: " << desktop.getProblem() << "\n";
        return 1;
    }
    juce::StringArray command;
    for (int i = 1; i < argc; ++i)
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
