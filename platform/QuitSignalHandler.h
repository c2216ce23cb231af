#pragma once

#include <functional>

namespace nerrow
{

// Turns SIGINT, SIGTERM and SIGHUP into one call on the message thread, so that the program
// quits the way it does on any other quit request and saves what it holds. JUCE by itself
// quits on SIGINT only, from inside whatever message-loop wait is running, and dies on the
// others without saving. One handler at a time; destroying it restores the earlier actions.
class QuitSignalHandler
{
public:
    explicit QuitSignalHandler(std::function<void()> onQuitSignal);
    ~QuitSignalHandler();

    QuitSignalHandler(const QuitSignalHandler&) = delete;
    QuitSignalHandler& operator=(const QuitSignalHandler&) = delete;

private:
    void drain();

    std::function<void()> onQuitSignal;
    int readFd = -1;
    int writeFd = -1;
};

} // namespace nerrow
