#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace nerrow
{

// The running instance of a single-instance program listens on a local socket; a later start,
// which the instance lock sends away, hands its command line over it so the running instance
// can come to the front. The socket lies in the user's private instance folder, and only peers
// of the same user are heard.
class InstanceListener : private juce::Thread
{
public:
    using Callback = std::function<void(const juce::String& commandLine)>;

    // Clients served at once; more wait to be accepted until one is done.
    static constexpr int maxClients = 16;
    // How long one client may take to send its command line.
    static constexpr int clientDeadlineMs = 2000;
    // Command lines waiting for the message thread; beyond this the oldest are dropped, as each
    // only asks the running instance to come to the front.
    static constexpr int maxPendingMessages = 8;

    // Starts listening; onMessage runs on the message thread for the messages received.
    InstanceListener(const juce::File& socketFile, Callback onMessage);
    ~InstanceListener() override;

    bool isListening() const { return listenFd >= 0; }

    // Sends the command line to the instance that listens at socketFile, retrying for up to
    // timeoutMs while none does yet (both may be starting). True once it has taken it.
    static bool sendToRunningInstance(const juce::File& socketFile, const juce::String& commandLine,
                                      int timeoutMs);

private:
    struct Client;
    class Delivery;

    void run() override;
    void acceptClient(std::vector<Client>& clients);
    // False once the client is done with, whether its message was taken or not.
    bool readFrom(Client& client);

    juce::File socketFile;
    std::shared_ptr<Delivery> delivery;
    int listenFd = -1;
    int wakeFds[2] = {-1, -1};
    unsigned long socketInode = 0;
};

} // namespace nerrow
