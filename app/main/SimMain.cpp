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

    void shutdown() override
    {
        MainApp::shutdown();
        rig.reset();
    }

private:
    std::unique_ptr<SimulatedRig> rig;
};

START_JUCE_APPLICATION(SimMainApp)
