#pragma once

#include "platform/MidiPorts.h"
#include "sim/SimDevice.h"
#include "sim/SimScheduler.h"

#include <memory>
#include <mutex>
#include <vector>

namespace nerrow::sim
{

// MIDI ports of simulated devices. Ports appear and disappear by name at any time (several may
// share a name, as on Windows); the program sees them in the order they were added. What the
// program sends to an output reaches the device behind it; what a device emits on an input
// reaches the callbacks of that input's started openings, on the scheduler's thread.
class SimMidiBackend : public nerrow::MidiPortBackend
{
public:
    SimMidiBackend();
    ~SimMidiBackend() override;

    SimScheduler& getScheduler() { return scheduler; }

    // Port handling for devices and tests. Ids are never reused.
    int addOutputPort(const juce::String& name, SimDevice* device);
    int addInputPort(const juce::String& name);
    void removePort(int portId);
    bool isPresent(int portId);
    void setOpenFails(int portId, bool fails);

    // Delivers a message from a device's input port after delayMs (0: as soon as possible).
    // Nothing arrives when the port is gone by then, or no opening of it is started.
    void emit(int inputPortId, const juce::MidiMessage& message, double delayMs = 0.0);

    // Runs an action on the scheduler's thread after delayMs.
    void after(double delayMs, std::function<void()> action);

    juce::StringArray getOutputNames() override;
    juce::StringArray getInputNames() override;
    std::unique_ptr<nerrow::MidiOutputPort> openOutput(int index) override;
    std::unique_ptr<nerrow::MidiInputPort> openInput(int index,
                                                     juce::MidiInputCallback& callback) override;

    // Number of openings currently open, for checks that the program closes what it opens.
    int getOpenOutputCount();
    int getOpenInputCount();

    struct Port;
    struct Listener;

private:
    friend class SimOutput;
    friend class SimInput;

    std::shared_ptr<Port> findPort(int portId);
    std::shared_ptr<Port> portAtIndex(bool output, int index);
    void deliver(const std::shared_ptr<Port>& port, const juce::MidiMessage& message);

    std::mutex mutex;
    // Held while a callback runs; stopping an input takes it, so no callback runs after stop().
    std::recursive_mutex deliveryMutex;
    std::vector<std::shared_ptr<Port>> ports;
    std::vector<Listener*> listeners;
    int nextPortId = 1;
    int openOutputs = 0;
    SimScheduler scheduler;
};

} // namespace nerrow::sim
