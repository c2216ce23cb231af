#pragma once

#include "platform/MidiPorts.h"
#include "sim/SimKeyboard.h"
#include "sim/SimMidiBackend.h"
#include "sim/SimUpgradeableDevice.h"

#include <juce_events/juce_events.h>

#include <memory>

// What the simulated build runs on instead of MIDI hardware: the simulated port backend with a
// Tessark 8S (Ambrel III) keyboard and an upgradeable device attached, settings in a folder of
// its own, and a plain-text log of what the devices receive and rebuild, with times.
// The folders come from NERROW_SIM_SETTINGS and NERROW_SIM_LOG, else lie under the user's
// application-data folder; NERROW_SIM_FIRMWARE_SERVER, when set, is the base address of the
// firmware catalogue server the wizard uses.
class SimulatedRig : private juce::Timer
{
public:
    SimulatedRig();
    ~SimulatedRig() override;

    static constexpr const char* keyboardPortName = "Tessark 8S (Ambrel III)";
    static constexpr const char* upgradeablePortName = "Halvet Pro";

private:
    void timerCallback() override;
    // Appends what happened since the last call.
    void writeNewEntries();

    juce::File logFile;
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend installedBackend{backend};
    std::unique_ptr<nerrow::sim::SimKeyboard> keyboard;
    std::unique_ptr<nerrow::sim::SimUpgradeableDevice> upgradeable;

    int keyboardTransfersLogged = 0;
    size_t upgradeMessagesLogged = 0;
    bool upgradeResetLogged = false;

    JUCE_DECLARE_NON_COPYABLE(SimulatedRig)
};
