#include "platform/InstanceListener.h"

#include "platform/Clock.h"
#include "platform/Utf8.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nerrow
{

namespace
{

// A command line is short; anything longer is not one of ours.
constexpr size_t maxMessageBytes = 64 * 1024;
// How long a sender waits for the listener to take its message.
constexpr int replyTimeoutMs = 2000;
constexpr int retryIntervalMs = 50;

bool makeAddress(const juce::File& file, sockaddr_un& address)
{
    const auto path = file.getFullPathName().toStdString();
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsSameUser(int fd)
{
    ucred credentials = {};
    socklen_t length = sizeof(credentials);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}

// Waits for fd to become readable; false on time-out or error.
bool waitReadable(int fd, int timeoutMs)
{
    pollfd entry = {fd, POLLIN, 0};
    int result;
    do
        result = ::poll(&entry, 1, timeoutMs);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// A taken message is answered by closing; a refused one by a byte first.
void refuse(int fd)
{
    const char refused = 'n';
    [[maybe_unused]] const auto sent = ::send(fd, &refused, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
}

bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= (size_t) sent;
    }
    return true;
}

} // namespace

struct InstanceListener::Client
{
    int fd;
    double deadlineMs;
    std::string received;
};

// Hands command lines to the message thread with at most one call pending there, so that
// nothing piles up while the message thread is busy.
class InstanceListener::Delivery : public std::enable_shared_from_this<Delivery>
{
public:
    explicit Delivery(Callback callbackToUse) : callback(std::move(callbackToUse)) {}

    void post(const juce::String& commandLine)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if ((int) pending.size() >= maxPendingMessages)
            pending.pop_front();
        pending.push_back(commandLine);
        if (posted)
            return;
        posted = true;
        std::weak_ptr<Delivery> target = shared_from_this();
        juce::MessageManager::callAsync(
            [target]
            {
                if (auto delivery = target.lock())
                    delivery->deliver();
            });
    }

private:
    void deliver()
    {
        std::deque<juce::String> taken;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            taken.swap(pending);
            posted = false;
        }
        for (const auto& commandLine : taken)
            callback(commandLine);
    }

    const Callback callback;
    std::mutex mutex;
    std::deque<juce::String> pending;
    bool posted = false;
};

InstanceListener::InstanceListener(const juce::File& socketFileToUse, Callback callback)
    : juce::Thread("Instance listener"), socketFile(socketFileToUse),
      delivery(std::make_shared<Delivery>(std::move(callback)))
{
    sockaddr_un address;
    if (!makeAddress(socketFile, address))
        return;

    // A socket left by an instance of ours that died: the caller holds the single-instance
    // lock, so nobody listens on it. Anything else at that path is left alone.
    struct stat existing;
    if (::lstat(address.sun_path, &existing) == 0)
    {
        if (!S_ISSOCK(existing.st_mode) || existing.st_uid != ::getuid() ||
            ::unlink(address.sun_path) != 0)
            return;
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    struct stat bound;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, maxClients) != 0 ||
        ::lstat(address.sun_path, &bound) != 0 || ::pipe2(wakeFds, O_CLOEXEC) != 0)
    {
        ::close(fd);
        return;
    }
    listenFd = fd;
    socketInode = (unsigned long) bound.st_ino;
    startThread();
}

InstanceListener::~InstanceListener()
{
    if (listenFd < 0)
        return;
    signalThreadShouldExit();
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wakeFds[1], &byte, 1);
    stopThread(-1);

    // Remove the socket only while it is still ours.
    struct stat current;
    const auto path = socketFile.getFullPathName();
    if (::lstat(path.toRawUTF8(), &current) == 0 && (unsigned long) current.st_ino == socketInode)
        ::unlink(path.toRawUTF8());
    ::close(listenFd);
    ::close(wakeFds[0]);
    ::close(wakeFds[1]);
}

// One thread serves every client at once, each within its own deadline, so a client that is
// slow or silent holds up nobody else.
void InstanceListener::run()
{
    std::vector<Client> clients;
    clients.reserve(maxClients);
    std::vector<pollfd> entries;
    entries.reserve(maxClients + 2);
    while (!threadShouldExit())
    {
        const bool accepting = (int) clients.size() < maxClients;
        entries.clear();
        entries.push_back({wakeFds[0], POLLIN, 0});
        // poll ignores a negative descriptor: while full, later clients wait in the backlog.
        entries.push_back({accepting ? listenFd : -1, POLLIN, 0});
        const double now = nowMs();
        int timeoutMs = -1;
        for (const auto& client : clients)
        {
            entries.push_back({client.fd, POLLIN, 0});
            const int left = std::max(0, (int) std::ceil(client.deadlineMs - now));
            timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
        }
        if (::poll(entries.data(), (nfds_t) entries.size(), timeoutMs) < 0 && errno != EINTR)
            break;
        if (entries[0].revents != 0)
            break;

        const double afterPoll = nowMs();
        for (size_t i = 0; i < clients.size(); ++i)
        {
            auto& client = clients[i];
            if (entries[i + 2].revents != 0 && !readFrom(client))
                client.fd = -1;
            else if (afterPoll >= client.deadlineMs)
            {
                refuse(client.fd);
                client.fd = -1;
            }
        }
        clients.erase(std::remove_if(clients.begin(), clients.end(),
                                     [](const Client& client) { return client.fd < 0; }),
                      clients.end());

        if (accepting && (entries[1].revents & POLLIN) != 0)
            acceptClient(clients);
    }
    for (const auto& client : clients)
        ::close(client.fd);
}

void InstanceListener::acceptClient(std::vector<Client>& clients)
{
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    if (!peerIsSameUser(fd))
    {
        ::close(fd);
        return;
    }
    clients.push_back({fd, nowMs() + clientDeadlineMs, {}});
}

bool InstanceListener::readFrom(Client& client)
{
    char buffer[4096];
    for (;;)
    {
        const auto count = ::read(client.fd, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (count < 0)
            break;
        if (count == 0)
        {
            const auto& text = client.received;
            // A command line holds no NUL, and JUCE's UTF-8 reading runs past the end of an
            // invalid sequence.
            if (!isValidUtf8(text.data(), text.size()))
                break;
            delivery->post(juce::String::fromUTF8(text.data(), (int) text.size()));
            ::close(client.fd);
            return false;
        }
        client.received.append(buffer, (size_t) count);
        if (client.received.size() > maxMessageBytes)
            break;
    }
    refuse(client.fd);
    return false;
}

bool InstanceListener::sendToRunningInstance(const juce::File& socketFile,
                                             const juce::String& commandLine, int timeoutMs)
{
    sockaddr_un address;
    if (!makeAddress(socketFile, address))
        return false;
    const double deadline = clock().nowMs() + timeoutMs;
    for (;;)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        {
            const auto text = commandLine.toStdString();
            bool taken = peerIsSameUser(fd) && sendAll(fd, text.data(), text.size()) &&
                         ::shutdown(fd, SHUT_WR) == 0;
            // The listener closes once it has taken the message; it answers a refusal first.
            char byte;
            taken = taken && waitReadable(fd, replyTimeoutMs) && ::read(fd, &byte, 1) == 0;
            ::close(fd);
            return taken;
        }
        ::close(fd);
        if (clock().nowMs() >= deadline)
            return false;
        clock().sleep(retryIntervalMs);
    }
}

} // namespace nerrow
