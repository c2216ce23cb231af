#include "app/MainApp.h"
#include "app/main/SimulatedRig.h"
#include "interp/SharedObjects.h"

#include <memory>

// The editor on simulated devices, for machines without MIDI hardware.
class SimMainApp : public MainApp
{
public:
    // Its own lock and socket: the simulated build and the real one run side by side.
    juce::String getInstanceName() const override { return "NerrowSim"; }

    void shutdown() override
    {
        MainApp::shutdown();
        rig.reset();
    }

protected:
    // Only once this start is the instance: the rig writes the device log anew.
    void attachDevices() override { rig = std::make_unique<SimulatedRig>(); }

private:
    std::unique_ptr<SimulatedRig> rig;
};

START_JUCE_APPLICATION(SimMainApp)
