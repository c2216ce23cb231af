/*
 * Simulates a MIDI port backend over a list of shared Port records that openings keep alive after
 * the port is removed. removePort clears a port's present flag, so later sends through a SimOutput
 * and later deliveries to a SimInput do nothing. Sends run on the caller's thread straight into
 * the device; emitted messages pass through the scheduler to deliver, which calls the started
 * listeners of that port. Shared fields are guarded by mutex, and callbacks run under
 * deliveryMutex, which is always taken before mutex.
 */
#include "sim/SimMidiBackend.h"

#include <algorithm>

namespace nerrow::sim
{

struct SimMidiBackend::Port
{
    int id = 0;
    juce::String name;
    bool output = true;
    SimDevice* device = nullptr;
    bool present = true;
    bool openFails = false;
};

struct SimMidiBackend::Listener
{
    std::shared_ptr<Port> port;
    juce::MidiInputCallback* callback = nullptr;
    bool started = false;
};

class SimOutput : public nerrow::MidiOutputPort
{
public:
    SimOutput(SimMidiBackend& ownerToUse, std::shared_ptr<SimMidiBackend::Port> portToUse)
        : owner(ownerToUse), port(std::move(portToUse))
    {
    }

    ~SimOutput() override
    {
        // Pairs with the increment in openOutput, so getOpenOutputCount drops when the program
        // destroys an opening.
        std::lock_guard<std::mutex> lock(owner.mutex);
        --owner.openOutputs;
    }

    void sendMessageNow(const juce::MidiMessage& message) override
    {
        // The device is read under the lock but called outside it, because a device may call back
        // into the backend, for instance to remove its own ports, and mutex is not recursive.
        SimDevice* device = nullptr;
        int portId = 0;
        {
            std::lock_guard<std::mutex> lock(owner.mutex);
            if (!port->present)
                return;
            device = port->device;
            portId = port->id;
        }
        if (device != nullptr)
            device->receive(portId, message);
    }

    void sendBlockOfMessagesNow(const juce::MidiBuffer& buffer) override
    {
        for (const auto metadata : buffer)
            sendMessageNow(metadata.getMessage());
    }

private:
    SimMidiBackend& owner;
    std::shared_ptr<SimMidiBackend::Port> port;
};

class SimInput : public nerrow::MidiInputPort
{
public:
    SimInput(SimMidiBackend& ownerToUse, std::unique_ptr<SimMidiBackend::Listener> listenerToUse)
        : owner(ownerToUse), listener(std::move(listenerToUse))
    {
        std::lock_guard<std::mutex> lock(owner.mutex);
        owner.listeners.push_back(listener.get());
    }

    ~SimInput() override
    {
        // Taking deliveryMutex first waits out a callback already running, so the callback is
        // never called after its opening is destroyed; the order matches deliver, which avoids a
        // deadlock.
        std::lock_guard<std::recursive_mutex> delivery(owner.deliveryMutex);
        std::lock_guard<std::mutex> lock(owner.mutex);
        auto& all = owner.listeners;
        all.erase(std::remove(all.begin(), all.end(), listener.get()), all.end());
    }

    void start() override
    {
        std::lock_guard<std::mutex> lock(owner.mutex);
        listener->started = true;
    }

    void stop() override
    {
        // deliveryMutex is recursive, so a callback may stop its own input on the scheduler thread
        // without deadlocking.
        std::lock_guard<std::recursive_mutex> delivery(owner.deliveryMutex);
        std::lock_guard<std::mutex> lock(owner.mutex);
        listener->started = false;
    }

private:
    SimMidiBackend& owner;
    std::unique_ptr<SimMidiBackend::Listener> listener;
};

SimMidiBackend::SimMidiBackend() = default;

SimMidiBackend::~SimMidiBackend()
{
    // Lets every scheduled emit and action run first; the scheduler, declared last, is destroyed
    // first and would otherwise drop whatever is still pending.
    scheduler.waitUntilIdle();
}

int SimMidiBackend::addOutputPort(const juce::String& name, SimDevice* device)
{
    auto port = std::make_shared<Port>();
    port->name = name;
    port->output = true;
    port->device = device;

    std::lock_guard<std::mutex> lock(mutex);
    // Ids count up from 1 under the lock, so 0 never names a port and removing it does nothing.
    port->id = nextPortId++;
    ports.push_back(port);
    return port->id;
}

int SimMidiBackend::addInputPort(const juce::String& name)
{
    auto port = std::make_shared<Port>();
    port->name = name;
    port->output = false;

    std::lock_guard<std::mutex> lock(mutex);
    port->id = nextPortId++;
    ports.push_back(port);
    return port->id;
}

void SimMidiBackend::removePort(int portId)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = ports.begin(); it != ports.end(); ++it)
    {
        if ((*it)->id == portId)
        {
            (*it)->present = false;
            // Only the list entry goes; openings that hold the Port still see present set to
            // false.
            ports.erase(it);
            return;
        }
    }
}

bool SimMidiBackend::isPresent(int portId)
{
    return findPort(portId) != nullptr;
}

void SimMidiBackend::setOpenFails(int portId, bool fails)
{
    if (auto port = findPort(portId))
    {
        std::lock_guard<std::mutex> lock(mutex);
        port->openFails = fails;
    }
}

void SimMidiBackend::emit(int inputPortId, const juce::MidiMessage& message, double delayMs)
{
    auto port = findPort(inputPortId);
    if (port == nullptr)
        return;

    // The port is captured as a shared pointer, so present is checked at the due time rather than
    // at emit; a port missing now schedules nothing.
    scheduler.schedule(delayMs, [this, port, message] { deliver(port, message); });
}

void SimMidiBackend::after(double delayMs, std::function<void()> action)
{
    scheduler.schedule(delayMs, std::move(action));
}

void SimMidiBackend::deliver(const std::shared_ptr<Port>& port, const juce::MidiMessage& message)
{
    std::lock_guard<std::recursive_mutex> delivery(deliveryMutex);

    // Targets are gathered under mutex and called after it is released, so a callback may call
    // back into the backend.
    std::vector<juce::MidiInputCallback*> targets;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!port->present)
            return;
        for (auto* listener : listeners)
            if (listener->port == port && listener->started)
                targets.push_back(listener->callback);
    }

    // The source argument is null, since no juce MidiInput stands behind a simulated port.
    for (auto* callback : targets)
        callback->handleIncomingMidiMessage(nullptr, message);
}

juce::StringArray SimMidiBackend::getOutputNames()
{
    juce::StringArray names;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& port : ports)
        if (port->output)
            names.add(port->name);
    return names;
}

juce::StringArray SimMidiBackend::getInputNames()
{
    juce::StringArray names;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& port : ports)
        if (!port->output)
            names.add(port->name);
    return names;
}

std::unique_ptr<nerrow::MidiOutputPort> SimMidiBackend::openOutput(int index)
{
    auto port = portAtIndex(true, index);
    if (port == nullptr)
        return nullptr;

    std::lock_guard<std::mutex> lock(mutex);
    if (port->openFails)
        return nullptr;
    // Counted under the same lock that checked openFails, so a refused open is never counted.
    ++openOutputs;
    return std::make_unique<SimOutput>(*this, port);
}

std::unique_ptr<nerrow::MidiInputPort> SimMidiBackend::openInput(int index,
                                                                 juce::MidiInputCallback& callback)
{
    auto port = portAtIndex(false, index);
    if (port == nullptr)
        return nullptr;

    {
        std::lock_guard<std::mutex> lock(mutex);
        if (port->openFails)
            return nullptr;
    }

    // An input opening is counted by its listener entry, which SimInput adds and removes, not by a
    // counter.
    auto listener = std::make_unique<Listener>();
    listener->port = port;
    listener->callback = &callback;
    return std::make_unique<SimInput>(*this, std::move(listener));
}

int SimMidiBackend::getOpenOutputCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return openOutputs;
}

int SimMidiBackend::getOpenInputCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    // Counts every live SimInput, started or not.
    return (int) listeners.size();
}

std::shared_ptr<SimMidiBackend::Port> SimMidiBackend::findPort(int portId)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& port : ports)
        if (port->id == portId)
            return port;
    return nullptr;
}

std::shared_ptr<SimMidiBackend::Port> SimMidiBackend::portAtIndex(bool output, int index)
{
    std::lock_guard<std::mutex> lock(mutex);
    int seen = 0;
    for (auto& port : ports)
    {
        if (port->output != output)
            continue;
        // index counts only ports of the asked direction, in add order, so index 1 is the second
        // name that getOutputNames or getInputNames returns.
        if (seen++ == index)
            return port;
    }
    return nullptr;
}

} // namespace nerrow::sim
