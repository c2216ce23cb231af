/*
 * Tests InstanceListener, which binds a Unix socket at a path and passes each finished message to
 * a callback on the JUCE message thread. A message is finished when the client shuts down writing.
 * sendToRunningInstance is the sending side and reports whether a listener took the text within
 * its time limit. Callbacks run only while the dispatch loop runs, so tests drive it themselves
 * through runUntil. RawClient writes bytes by hand to act as a partial, slow or malformed sender,
 * and the serving fixture gives each such test one listening instance.
 */
#include "platform/InstanceListener.h"
#include "tests/support/TempFolder.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using nerrow::InstanceListener;

namespace
{

// A socket path of its own, in a folder removed at the end.
class SocketPath
{
public:
    // Converts implicitly wherever a juce::File is taken, so a SocketPath can go straight to the
    // listener API.
    operator juce::File() const { return folder.getChildFile("socket"); }

private:
    nerrow::test::TempFolder folder;
};

// Runs the message loop until the condition holds or a second has passed.
template <typename Condition> bool runUntil(Condition condition)
{
    // 100 rounds of 10 ms bound the wait at about one second. The final call reports the condition
    // even if it became true during the last round.
    for (int i = 0; i < 100 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return condition();
}

struct Received
{
    juce::StringArray messages;
    InstanceListener::Callback callback()
    {
        // The lambda captures this, so the Received must outlive the listener that holds the
        // callback. Tests declare it before the listener, so it is destroyed after it.
        return [this](const juce::String& text) { messages.add(text); };
    }
};

// A client that speaks to the listener a piece at a time, as a slow or hostile one would.
class RawClient
{
public:
    explicit RawClient(const juce::File& socketFile)
        : fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // The path is truncated to fit sun_path. If connect fails, connected stays false and the
        // fd is still closed by the destructor.
        socketFile.getFullPathName().copyToUTF8(address.sun_path, sizeof(address.sun_path));
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(fd); }

    bool isConnected() const { return connected; }

    bool send(const std::string& bytes)
    {
        // MSG_NOSIGNAL makes writing to a closed peer return an error instead of raising SIGPIPE,
        // so the trickle loop can see that the listener hung up. A short write counts as failure.
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == (ssize_t) bytes.size();
    }

    // Ends the message; true once the listener has closed after taking it.
    bool finish()
    {
        ::shutdown(fd, SHUT_WR);
        pollfd entry = {fd, POLLIN, 0};
        char byte;
        // read returning 0 means the listener closed its end, which is taken as acceptance.
        // Anything else returns false, including poll giving up after 5 s.
        return ::poll(&entry, 1, 5000) == 1 && ::read(fd, &byte, 1) == 0;
    }

private:
    int fd;
    bool connected = false;
};

// A listener at work, for the tests of what clients do to it.
class InstanceListenerServing : public testing::Test
{
protected:
    // Members are built in declaration order (path, received, listener), so the listener starts
    // with both in place and is destroyed before them.
    void SetUp() override { ASSERT_TRUE(listener.isListening()); }

    const SocketPath path;
    Received received;
    InstanceListener listener{path, received.callback()};
};

} // namespace

TEST(InstanceListener, CarriesACommandLineToTheMessageThread)
{
    const SocketPath path;
    Received received;
    InstanceListener listener(path, received.callback());
    ASSERT_TRUE(listener.isListening());
    EXPECT_TRUE(juce::File(path).exists());

    // Quotes, a space and non-ASCII text check that the line arrives byte for byte. The empty
    // second message must be delivered too, as an empty string.
    const juce::String commandLine = juce::String::fromUTF8("--open \"Mein Füße.wrem\"");
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(path, commandLine, 1000));
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(path, {}, 1000));

    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 2; }));
    EXPECT_EQ(commandLine, received.messages[0]);
    EXPECT_EQ(juce::String(), received.messages[1]);
}

TEST(InstanceListener, SendingFindsNobodyWhenNoInstanceListens)
{
    // The temporary path has nothing bound to it, so sending fails within its 100 ms limit.
    EXPECT_FALSE(InstanceListener::sendToRunningInstance(SocketPath(), "x", 100));
}

TEST(InstanceListener, SenderWaitsForAnInstanceThatIsStillStarting)
{
    const SocketPath path;
    const juce::File file = path;
    // The sender starts 200 ms before any listener exists, so it must keep retrying within its 5 s
    // limit rather than give up on the first failed connect.
    auto sent = std::async(std::launch::async, [file]
                           { return InstanceListener::sendToRunningInstance(file, "late", 5000); });
    juce::Thread::sleep(200);

    Received received;
    InstanceListener listener(path, received.callback());
    ASSERT_TRUE(listener.isListening());
    EXPECT_TRUE(sent.get());
    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    EXPECT_EQ(juce::String("late"), received.messages[0]);
}

TEST(InstanceListener, ReplacesTheSocketOfAnInstanceThatDied)
{
    const SocketPath path;
    const juce::File file = path;
    {
        // Bound and closed without removing the file, as a crashed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        file.getFullPathName().copyToUTF8(address.sun_path, sizeof(address.sun_path));
        // bind creates the socket file. Closing without unlinking leaves a file that nobody
        // accepts on.
        ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        ::close(fd);
    }
    ASSERT_TRUE(file.exists());

    Received received;
    {
        // The listener must take over the path despite the stale file.
        InstanceListener listener(path, received.callback());
        ASSERT_TRUE(listener.isListening());
        EXPECT_TRUE(InstanceListener::sendToRunningInstance(path, "again", 1000));
        ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    }
    // Destroying the listener removes the socket file it made.
    EXPECT_FALSE(file.exists());
}

TEST(InstanceListener, LeavesAnythingButASocketAtItsPathAlone)
{
    const SocketPath path;
    const juce::File file = path;
    // A regular file at the path must survive untouched, and the listener then does not listen.
    ASSERT_TRUE(file.replaceWithText("not a socket"));

    {
        Received received;
        InstanceListener listener(path, received.callback());
        EXPECT_FALSE(listener.isListening());
    }
    EXPECT_EQ(juce::String("not a socket"), file.loadFileAsString());
    file.deleteFile();
}

TEST(InstanceListener, IgnoresAnOversizedMessageAndGoesOnListening)
{
    const SocketPath path;
    Received received;
    InstanceListener listener(path, received.callback());
    ASSERT_TRUE(listener.isListening());

    // The 70000-byte text is refused, and the listener must still accept the next sender.
    EXPECT_FALSE(InstanceListener::sendToRunningInstance(
        path, juce::String::repeatedString("x", 70000), 1000));
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(path, "small", 1000));
    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    EXPECT_EQ(juce::String("small"), received.messages[0]);
}

TEST(InstanceListener, NoCallbackRunsAfterTheListenerIsGone)
{
    const SocketPath path;
    Received received;
    {
        InstanceListener listener(path, received.callback());
        // The message has been taken but its callback is still queued when the listener is
        // destroyed.
        ASSERT_TRUE(InstanceListener::sendToRunningInstance(path, "pending", 1000));
    }
    // Running the loop after destruction must deliver nothing.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(received.messages.isEmpty());
}

TEST_F(InstanceListenerServing, ServesTwoClientsAtOnce)
{

    // The first to connect has sent only part of its message when the second ends its own.
    RawClient first(path);
    // The second client connects after the first but finishes first. The received order shows that
    // messages are delivered as they end, and that a half-sent message does not block another
    // client.
    RawClient second(path);
    ASSERT_TRUE(first.isConnected() && second.isConnected());
    ASSERT_TRUE(first.send("--first "));
    ASSERT_TRUE(second.send("--second"));
    EXPECT_TRUE(second.finish());
    ASSERT_TRUE(first.send("part"));
    EXPECT_TRUE(first.finish());

    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 2; }));
    EXPECT_EQ(juce::StringArray({"--second", "--first part"}), received.messages);
}

TEST_F(InstanceListenerServing, ASlowClientHoldsUpNoSecondStart)
{

    // Connected first, it never ends its message and sends a byte now and then.
    RawClient slow(path);
    ASSERT_TRUE(slow.isConnected());
    std::atomic<bool> stop{false};
    // The trickle keeps the slow connection alive with one byte every 100 ms until stop is set or
    // a send fails.
    std::thread trickle(
        [&]
        {
            while (!stop && slow.send("x"))
                juce::Thread::sleep(100);
        });

    // Must succeed within 1 s while the slow client is still mid-message.
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(path, "second start", 1000));
    EXPECT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    stop = true;
    trickle.join();
    EXPECT_EQ(juce::StringArray({"second start"}), received.messages);
}

TEST_F(InstanceListenerServing, KeepsOnlyTheLatestMessagesWhileTheMessageThreadIsBusy)
{

    // The message loop does not run while these arrive, so nothing is delivered meanwhile.
    constexpr int sent = 100;
    // All 100 messages arrive before the loop runs, so they pile up. Only the newest
    // maxPendingMessages are expected: if that limit were 10, messages 90 to 99.
    for (int i = 0; i < sent; ++i)
        ASSERT_TRUE(InstanceListener::sendToRunningInstance(path, juce::String(i), 1000));

    ASSERT_TRUE(runUntil([&] { return !received.messages.isEmpty(); }));
    // An extra 50 ms of loop shows that nothing more trails in after the first delivery.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    juce::StringArray latest;
    for (int i = sent - InstanceListener::maxPendingMessages; i < sent; ++i)
        latest.add(juce::String(i));
    EXPECT_EQ(latest, received.messages);
}

TEST_F(InstanceListenerServing, RefusesBytesThatAreNoCommandLineAndGoesOnListening)
{

    // Explicit lengths keep every byte, including the NUL in the last case, which would otherwise
    // end the literal.
    const std::string cases[] = {
        std::string("--open x\xC0", 9),
        std::string("--open \xF0\x9F", 9),
        std::string("--open a\0b", 10),
    };
    for (const auto& bytes : cases)
    {
        SCOPED_TRACE(juce::String::toHexString(bytes.data(), (int) bytes.size()));
        RawClient client(path);
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(client.send(bytes));
        // false means the listener did not close cleanly after these bytes, that is, it did not
        // take them as a message.
        EXPECT_FALSE(client.finish());
    }
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(path, "valid", 1000));
    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    // A later valid message proves the listener still serves, and the extra loop run shows that no
    // refused bytes were delivered late.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(juce::StringArray({"valid"}), received.messages);
}
