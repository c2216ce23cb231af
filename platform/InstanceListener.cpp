#include "platform/InstanceListener.h"

#include "platform/Clock.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
constexpr int readTimeoutMs = 2000;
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

juce::File InstanceListener::getSocketFile(const juce::String& applicationName)
{
    // The folder of JUCE's single-instance lock.
    juce::File folder("/var/tmp");
    if (!folder.isDirectory())
        folder = juce::File("/tmp");
    return folder.getChildFile(juce::File::createLegalFileName(
        applicationName + "." + juce::String((int) ::getuid()) + ".socket"));
}

InstanceListener::InstanceListener(const juce::String& applicationName, Callback callback)
    : juce::Thread("Instance listener"), socketFile(getSocketFile(applicationName)),
      onMessage(std::make_shared<Callback>(std::move(callback)))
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
        ::chmod(address.sun_path, 0600) != 0 || ::listen(fd, 8) != 0 ||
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

void InstanceListener::run()
{
    while (!threadShouldExit())
    {
        pollfd entries[2] = {{listenFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if ((entries[1].revents & POLLIN) != 0)
            return;
        if ((entries[0].revents & POLLIN) == 0)
            continue;

        const int connection = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        if (peerIsSameUser(connection))
            serve(connection);
        ::close(connection);
    }
}

void InstanceListener::serve(int connection)
{
    juce::MemoryBlock received;
    char buffer[4096];
    for (;;)
    {
        if (!waitReadable(connection, readTimeoutMs))
            return;
        const auto count = ::read(connection, buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return;
        if (count == 0)
            break;
        received.append(buffer, (size_t) count);
        if (received.getSize() > maxMessageBytes)
            return;
    }

    const auto commandLine = juce::String::fromUTF8(static_cast<const char*>(received.getData()),
                                                    (int) received.getSize());
    std::weak_ptr<Callback> target = onMessage;
    juce::MessageManager::callAsync(
        [target, commandLine]
        {
            if (auto callback = target.lock())
                (*callback)(commandLine);
        });
}

bool InstanceListener::sendToRunningInstance(const juce::String& applicationName,
                                             const juce::String& commandLine, int timeoutMs)
{
    sockaddr_un address;
    if (!makeAddress(getSocketFile(applicationName), address))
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
            // The listener closes once it has read everything.
            char byte;
            taken = taken && waitReadable(fd, readTimeoutMs) && ::read(fd, &byte, 1) == 0;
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
