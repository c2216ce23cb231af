#include "platform/ChildCommand.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>

// The program ignores SIGPIPE, and a thread of it may block signals; a child inherits both
// through exec unless it is started with them reset, and then a tool writing into a closed pipe
// runs on, or one told to end does not.
TEST(ChildCommand, RunsWithNoSignalBlockedAndSigpipeAtItsDefault)
{
    ASSERT_NE(std::signal(SIGPIPE, SIG_IGN), SIG_ERR);
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
    nerrow::ChildCommand child({"/bin/grep", "-E", "^Sig(Blk|Ign):", "/proc/self/status"});
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    std::string output;
    while (child.readOutput(output) == nerrow::ChildCommand::Read::some)
    {
    }
    ASSERT_TRUE(child.waitForExit(nerrow::ChildCommand::Deadline::max()));
    const auto lines = juce::StringArray::fromLines(juce::String(output).trim());
    ASSERT_EQ(lines.size(), 2) << output;
    const auto maskOf = [](const juce::String& line)
    {
        return (unsigned long long) line.fromFirstOccurrenceOf(":", false, false)
            .trim()
            .getHexValue64();
    };
    EXPECT_EQ(maskOf(lines[0]), 0u) << "blocked: " << lines[0];
    EXPECT_EQ(maskOf(lines[1]) & (1ull << (SIGPIPE - 1)), 0u) << "ignored: " << lines[1];
}
