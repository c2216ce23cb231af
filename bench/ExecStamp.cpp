#include <cstdio>
#include <ctime>
#include <unistd.h>

// nerrow_exec_stamp FILE PROGRAM [ARGUMENT...]
// Writes the CLOCK_MONOTONIC time, in nanoseconds, to FILE and then becomes PROGRAM, so that the
// start-up benchmark times a program from its own start, leaving out whatever ran before it
// (the private mount namespace's set-up).
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fputs("usage: nerrow_exec_stamp FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    auto* file = std::fopen(argv[1], "w");
    if (file == nullptr)
        return 2;
    std::fprintf(file, "%lld\n", (long long) now.tv_sec * 1000000000LL + now.tv_nsec);
    if (std::fclose(file) != 0)
        return 2;
    ::execv(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
