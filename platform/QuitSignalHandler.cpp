#include "platform/QuitSignalHandler.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nerrow
{

namespace
{

constexpr int handledSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> signalWriteFd{-1};
struct sigaction previousActions[std::size(handledSignals)];
struct sigaction previousPipeAction;

// Only async-signal-safe calls here: the message thread reads the pipe.
void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = signalWriteFd.load();
    if (fd >= 0)
    {
        const char byte = (char) signalNumber;
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

QuitSignalHandler::QuitSignalHandler(std::function<void()> callback)
    : onQuitSignal(std::move(callback))
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd = fds[0];
    writeFd = fds[1];
    signalWriteFd.store(writeFd);

    juce::LinuxEventLoop::registerFdCallback(readFd, [this](int) { drain(); });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);

    // A write to a socket or pipe whose reader has gone (a second instance that gave up, or
    // JUCE's own message pipe while it is being torn down) must fail, not end the program.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousPipeAction);
}

QuitSignalHandler::~QuitSignalHandler()
{
    if (readFd < 0)
        return;
    for (size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    ::sigaction(SIGPIPE, &previousPipeAction, nullptr);
    signalWriteFd.store(-1);
    juce::LinuxEventLoop::unregisterFdCallback(readFd);
    ::close(readFd);
    ::close(writeFd);
}

void QuitSignalHandler::drain()
{
    char bytes[64];
    bool received = false;
    while (::read(readFd, bytes, sizeof(bytes)) > 0)
        received = true;
    if (received && onQuitSignal)
        onQuitSignal();
}

} // namespace nerrow
