#pragma once

#include <juce_core/juce_core.h>

namespace nerrow
{

// Settings files lie in the system's folders for them (on Linux "/var" for all users, the home
// folder for one) unless an override folder is set: then both lie below that folder, so that
// tests and the simulated build never touch the real ones.

// The folder name that a settings file's options carry: the name itself, or the same name below
// the override folder as an absolute path, which the settings code takes as it is.
juce::String settingsFolderName(const juce::String& folderName);

// An empty File puts the system's folders back.
void setSettingsFolderOverride(const juce::File& folder);
juce::File getSettingsFolderOverride();

class ScopedSettingsFolder
{
public:
    explicit ScopedSettingsFolder(const juce::File& folder);
    ~ScopedSettingsFolder();

    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

private:
    juce::File previous;
};

} // namespace nerrow
