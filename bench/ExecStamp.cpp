#include "platform/RealClock.h"

#include <cstdio>
#include <unistd.h>

// nerrow_exec_stamp FILE PROGRAM [ARGUMENT...]
// Writes the CLOCK_MONOTONIC time, in milliseconds, to FILE and then becomes PROGRAM, so that the
// start-up benchmark times a program from its own start, leaving out whatever ran before it
// (the private mount namespace's set-up).
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fputs("usage: nerrow_exec_stamp FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const auto now = nerrow::monotonicMs();
    auto* file = std::fopen(argv[1], "w");
    if (file == nullptr)
        return 2;
    std::fprintf(file, "%.6f\n", now);
    if (std::fclose(file) != 0)
        return 2;
    ::execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
