/*
 * Checks the simulated MIDI backend through a device that echoes what it receives and a callback
 * that collects what reaches an input. Output and input ports are listed in order of adding and
 * opened by their index in that listing. Replies travel through the backend's scheduler, which
 * runs them off the test's thread, or at a virtual clock's times when one is built on that
 * scheduler.
 */
#include "sim/SimMidiBackend.h"
#include "platform/Clock.h"
#include "sim/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using nerrow::sim::SimMidiBackend;

namespace
{

// Replies to every message with the same message on its input, after a chosen delay.
class EchoDevice : public nerrow::sim::SimDevice
{
public:
    EchoDevice(SimMidiBackend& backendToUse, double delayToUse)
        : backend(backendToUse), delay(delayToUse)
    {
        inputPort = backend.addInputPort("Echo");
        outputPort = backend.addOutputPort("Echo", this);
    }

    // Records the port the message came in on, then sends the same message back on the device's
    // own input port after the delay.
    void receive(int portId, const juce::MidiMessage& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back({portId, message});
        backend.emit(inputPort, message, delay);
    }

    SimMidiBackend& backend;
    double delay;
    int inputPort = 0;
    int outputPort = 0;
    std::mutex mutex;
    std::vector<std::pair<int, juce::MidiMessage>> received;
};

class Collector : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message) override
    {
        // The lock and the atomic count let the test thread poll count while deliveries arrive
        // from another thread.
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(message);
        threads.push_back(std::this_thread::get_id());
        count.store((int) messages.size());
    }

    std::mutex mutex;
    std::vector<juce::MidiMessage> messages;
    std::vector<std::thread::id> threads;
    std::atomic<int> count{0};
};

} // namespace

TEST(SimMidiBackend, ListsPortsInOrderAndOpensByIndexOfThatListing)
{
    SimMidiBackend backend;
    EchoDevice first(backend, 0);
    backend.addOutputPort("Other", nullptr);
    // Bound to the same device, so only the port id it reports tells the two Echo outputs apart.
    const int second = backend.addOutputPort("Echo", &first); // a name may appear twice

    EXPECT_EQ(backend.getOutputNames(), juce::StringArray({"Echo", "Other", "Echo"}));
    EXPECT_EQ(backend.getInputNames(), juce::StringArray({"Echo"}));

    // Index 2 is the second Echo in the listing, and the device sees that port's id.
    auto output = backend.openOutput(2);
    ASSERT_NE(output, nullptr);
    output->sendMessageNow(juce::MidiMessage(0x90, 1, 2));
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].first, second);

    // Indexes past either end of the listing give null, as does index 1 of a listing with one
    // input.
    EXPECT_EQ(backend.openOutput(3), nullptr);
    EXPECT_EQ(backend.openOutput(-1), nullptr);
    Collector collector;
    EXPECT_EQ(backend.openInput(1, collector), nullptr);
}

TEST(SimMidiBackend, RemovedPortsDropSendsAndVanishFromTheList)
{
    SimMidiBackend backend;
    EchoDevice device(backend, 0);
    // Opened before the port is removed, so the later send goes to a port that no longer exists
    // and is dropped.
    auto output = backend.openOutput(0);
    ASSERT_NE(output, nullptr);

    backend.removePort(device.outputPort);
    output->sendMessageNow(juce::MidiMessage(0x90, 1, 2));

    EXPECT_TRUE(device.received.empty());
    EXPECT_TRUE(backend.getOutputNames().isEmpty());
    EXPECT_FALSE(backend.isPresent(device.outputPort));
}

TEST(SimMidiBackend, PortsThatFailToOpenGiveNull)
{
    SimMidiBackend backend;
    EchoDevice device(backend, 0);
    Collector collector;
    backend.setOpenFails(device.outputPort, true);
    backend.setOpenFails(device.inputPort, true);

    EXPECT_EQ(backend.openOutput(0), nullptr);
    EXPECT_EQ(backend.openInput(0, collector), nullptr);
}

TEST(SimMidiBackend, RepliesReachStartedInputsOnAnotherThreadOnly)
{
    SimMidiBackend backend;
    EchoDevice device(backend, 0);
    Collector collector;

    auto input = backend.openInput(0, collector);
    auto output = backend.openOutput(0);
    ASSERT_NE(input, nullptr);

    output->sendMessageNow(juce::MidiMessage(0x90, 1, 1)); // not started yet: lost
    // waitUntilIdle lets any delivery finish before count is read.
    backend.getScheduler().waitUntilIdle();
    EXPECT_EQ(collector.count.load(), 0);

    input->start();
    output->sendMessageNow(juce::MidiMessage(0x90, 1, 2));
    backend.getScheduler().waitUntilIdle();
    ASSERT_EQ(collector.count.load(), 1);
    EXPECT_EQ(collector.messages[0].getVelocity(), 2);
    // Delivery did not come on the test's own thread.
    EXPECT_NE(collector.threads[0], std::this_thread::get_id());

    input->stop();
    output->sendMessageNow(juce::MidiMessage(0x90, 1, 3));
    backend.getScheduler().waitUntilIdle();
    EXPECT_EQ(collector.count.load(), 1);
    // Stopping keeps the input open; only destroying it closes it.
    EXPECT_EQ(backend.getOpenInputCount(), 1);
    input.reset();
    EXPECT_EQ(backend.getOpenInputCount(), 0);
}

TEST(SimMidiBackend, VirtualWaitsDeliverEveryReplyDueWithinThem)
{
    SimMidiBackend backend;
    nerrow::sim::VirtualClock clock(&backend.getScheduler());
    nerrow::ScopedClock scopedClock(clock);

    EchoDevice device(backend, 5000.0); // five seconds of virtual time
    Collector collector;
    auto input = backend.openInput(0, collector);
    input->start();
    auto output = backend.openOutput(0);

    const auto start = clock.nowMs();
    output->sendMessageNow(juce::MidiMessage(0x90, 1, 2));

    // One millisecond short of the reply's due time, so nothing has arrived.
    clock.sleep(4999);
    EXPECT_EQ(collector.count.load(), 0);
    // The last millisecond runs the reply, leaving the virtual time exactly 5000 ms on.
    clock.runMessageLoop(1);
    EXPECT_EQ(collector.count.load(), 1);
    EXPECT_DOUBLE_EQ(clock.nowMs() - start, 5000.0);
}

TEST(SimMidiBackend, ActionsDueAtOneTimeRunInTheirOrder)
{
    SimMidiBackend backend;
    nerrow::sim::VirtualClock clock(&backend.getScheduler());
    nerrow::ScopedClock scopedClock(clock);

    std::vector<int> order;
    // Both actions due at 10 ms run in the order they were scheduled, after the one due at 5 ms,
    // though that one was added between them.
    backend.after(10, [&] { order.push_back(2); });
    backend.after(5, [&] { order.push_back(1); });
    backend.after(10, [&] { order.push_back(3); });
    clock.sleep(20);

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
