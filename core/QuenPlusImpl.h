#pragma once

#include "core/AppSettings.h"
#include "core/QuenPlus.h"
#include "platform/MidiPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The state behind QuenPlus.
class QuenPlus::Impl
{
public:
    Impl();
    virtual ~Impl() = default;

    // The eleven default maps in mode order, Cubase current; nothing when maps exist already.
    void createDefaultModes();

    juce::ValueTree makeDefaultMapping(DawMode mode);

    // The first map whose "mode" is the mode's short name; invalid when none is.
    juce::ValueTree getMappingForMode(DawMode mode);

    void setCurrentMode(DawMode mode);
    void setPid(int newPid);

    void loadSettings();
    void saveSettings();

    juce::Result sendMapping();
    void sendBuffer(nerrow::MidiOutputPort& output, const juce::MidiBuffer& buffer);

    AppSettings settings;
    juce::String outputDeviceName;
    int pid = 133;
    juce::ValueTree modes;
    juce::ValueTree currentMap;
    DawMode currentMode{DawMode::cubase};

private:
    // The modes tree stored in the settings; invalid when there is none or it cannot be read.
    static juce::ValueTree readStoredModes(juce::PropertySet& properties);
    void addMissingMaps();
    void writeStoredMapsToTables();
};
