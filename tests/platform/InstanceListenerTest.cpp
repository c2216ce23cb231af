#include "platform/InstanceListener.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using nerrow::InstanceListener;

namespace
{

juce::String uniqueName()
{
    return "NerrowTest " + juce::String(::getpid()) + " " +
           juce::String::toHexString(juce::Random::getSystemRandom().nextInt64());
}

// Runs the message loop until the condition holds or a second has passed.
template <typename Condition> bool runUntil(Condition condition)
{
    for (int i = 0; i < 100 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    return condition();
}

struct Received
{
    juce::StringArray messages;
    InstanceListener::Callback callback()
    {
        return [this](const juce::String& text) { messages.add(text); };
    }
};

} // namespace

TEST(InstanceListener, CarriesACommandLineToTheMessageThread)
{
    const auto name = uniqueName();
    Received received;
    InstanceListener listener(name, received.callback());
    ASSERT_TRUE(listener.isListening());
    EXPECT_TRUE(InstanceListener::getSocketFile(name).exists());

    const juce::String commandLine = juce::String::fromUTF8("--open \"Mein Füße.wrem\"");
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(name, commandLine, 1000));
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(name, {}, 1000));

    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 2; }));
    EXPECT_EQ(commandLine, received.messages[0]);
    EXPECT_EQ(juce::String(), received.messages[1]);
}

TEST(InstanceListener, SendingFindsNobodyWhenNoInstanceListens)
{
    EXPECT_FALSE(InstanceListener::sendToRunningInstance(uniqueName(), "x", 100));
}

TEST(InstanceListener, SenderWaitsForAnInstanceThatIsStillStarting)
{
    const auto name = uniqueName();
    auto sent = std::async(std::launch::async, [name]
                           { return InstanceListener::sendToRunningInstance(name, "late", 5000); });
    juce::Thread::sleep(200);

    Received received;
    InstanceListener listener(name, received.callback());
    ASSERT_TRUE(listener.isListening());
    EXPECT_TRUE(sent.get());
    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    EXPECT_EQ(juce::String("late"), received.messages[0]);
}

TEST(InstanceListener, ReplacesTheSocketOfAnInstanceThatDied)
{
    const auto name = uniqueName();
    const auto file = InstanceListener::getSocketFile(name);
    {
        // Bound and closed without removing the file, as a crashed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        file.getFullPathName().copyToUTF8(address.sun_path, sizeof(address.sun_path));
        ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
        ::close(fd);
    }
    ASSERT_TRUE(file.exists());

    Received received;
    {
        InstanceListener listener(name, received.callback());
        ASSERT_TRUE(listener.isListening());
        EXPECT_TRUE(InstanceListener::sendToRunningInstance(name, "again", 1000));
        ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    }
    EXPECT_FALSE(file.exists());
}

TEST(InstanceListener, LeavesAnythingButASocketAtItsPathAlone)
{
    const auto name = uniqueName();
    const auto file = InstanceListener::getSocketFile(name);
    ASSERT_TRUE(file.replaceWithText("not a socket"));

    {
        Received received;
        InstanceListener listener(name, received.callback());
        EXPECT_FALSE(listener.isListening());
    }
    EXPECT_EQ(juce::String("not a socket"), file.loadFileAsString());
    file.deleteFile();
}

TEST(InstanceListener, IgnoresAnOversizedMessageAndGoesOnListening)
{
    const auto name = uniqueName();
    Received received;
    InstanceListener listener(name, received.callback());
    ASSERT_TRUE(listener.isListening());

    EXPECT_FALSE(InstanceListener::sendToRunningInstance(
        name, juce::String::repeatedString("x", 70000), 1000));
    EXPECT_TRUE(InstanceListener::sendToRunningInstance(name, "small", 1000));
    ASSERT_TRUE(runUntil([&] { return received.messages.size() == 1; }));
    EXPECT_EQ(juce::String("small"), received.messages[0]);
}

TEST(InstanceListener, NoCallbackRunsAfterTheListenerIsGone)
{
    const auto name = uniqueName();
    Received received;
    {
        InstanceListener listener(name, received.callback());
        ASSERT_TRUE(InstanceListener::sendToRunningInstance(name, "pending", 1000));
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_TRUE(received.messages.isEmpty());
}
