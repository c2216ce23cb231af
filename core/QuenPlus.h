#pragma once

#include "core/DawMode.h"
#include "core/Mapping.h"

#include <juce_core/juce_core.h>

#include <memory>

// The process-wide service of the mapping core: the eleven mode mappings and the current mode,
// the keyboard's product id, the output chosen for transfers, the settings file, mapping files
// and the transfer. Created by the first getInstance and never again once deleted; everything
// runs on the message thread.
class QuenPlus
{
public:
    virtual ~QuenPlus();

    // Null while the instance is being constructed and after it has been deleted.
    static QuenPlus* getInstance();

    // Deletes the instance, which saves the settings.
    static void deleteInstance();

    // Makes the holder forget this object if it holds it.
    void clearSingletonInstance();

    // Shares the stored map of the current mode: changes through it change the stored map.
    Mapping getCurrentMapping();
    DawMode getCurrentMode();
    void setCurrentMode(DawMode mode);

    int getPid();
    void setPid(int pid);

    void setOutputDeviceName(const juce::String& name);

    void loadSettings();
    void saveSettings();

    // Puts a mapping file's map in place of the stored map of its mode, makes that mode current
    // and writes its settings into the device tables.
    juce::Result loadMapping(const juce::File& file);

    // Writes the current map to a mapping file.
    juce::Result saveMapping(const juce::File& file);

    // Sends the device image to the chosen output.
    juce::Result sendMapping();

    class Impl;

private:
    QuenPlus();

    std::unique_ptr<Impl> impl;

    struct SingletonHolder;
    static SingletonHolder singletonHolder;

    JUCE_DECLARE_NON_COPYABLE(QuenPlus)
};
