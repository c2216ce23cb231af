#include "app/MainApp.h"
#include "app/main/SimulatedRig.h"
#include "interp/SharedObjects.h"

#include <memory>

// The editor on simulated devices, for machines without MIDI hardware.
class SimMainApp : public MainApp
{
public:
    void initialise(const juce::String& commandLine) override
    {
        rig = std::make_unique<SimulatedRig>();
        MainApp::initialise(commandLine);
    }

    // Its own lock and socket: the simulated build and the real one run side by side.
    juce::String getInstanceName() const override { return "NerrowSim"; }

    void shutdown() override
    {
        MainApp::shutdown();
        rig.reset();
    }

private:
    std::unique_ptr<SimulatedRig> rig;
};

START_JUCE_APPLICATION(SimMainApp)
