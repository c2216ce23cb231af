#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace nerrow
{

// The running instance of a single-instance program listens on a local socket; a later start,
// which JUCE's lock sends away, hands its command line over it so the running instance can come
// to the front (JUCE does not carry it on Linux). The socket lies beside JUCE's lock file, one
// per user, and only peers of the same user are heard.
class InstanceListener : private juce::Thread
{
public:
    using Callback = std::function<void(const juce::String& commandLine)>;

    // Starts listening; onMessage runs on the message thread for every message received.
    InstanceListener(const juce::String& applicationName, Callback onMessage);
    ~InstanceListener() override;

    bool isListening() const { return listenFd >= 0; }

    // Sends the command line to the instance that listens for the application, retrying for up
    // to timeoutMs while none does yet (both may be starting). True once it has taken it.
    static bool sendToRunningInstance(const juce::String& applicationName,
                                      const juce::String& commandLine, int timeoutMs);

    static juce::File getSocketFile(const juce::String& applicationName);

private:
    void run() override;
    void serve(int connection);

    juce::File socketFile;
    std::shared_ptr<Callback> onMessage;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    unsigned long socketInode = 0;
};

} // namespace nerrow
