/*
 * Holds one process-wide settings folder override behind a lock. settingsFolderName reads it
 * afresh on each call, and ScopedSettingsFolder sets it for its lifetime and then puts back the
 * value it found, so nested scopes must end in reverse order.
 */
#include "platform/SettingsLocation.h"

namespace nerrow
{

namespace
{

juce::CriticalSection overrideLock;
juce::File overrideFolder;

} // namespace

juce::String settingsFolderName(const juce::String& folderName)
{
    const auto folder = getSettingsFolderOverride();
    // With override /tmp/s and name app this gives /tmp/s/app; with no override, app as given.
    return folder == juce::File() ? folderName : folder.getChildFile(folderName).getFullPathName();
}

void setSettingsFolderOverride(const juce::File& folder)
{
    const juce::ScopedLock lock(overrideLock);
    overrideFolder = folder;
}

juce::File getSettingsFolderOverride()
{
    const juce::ScopedLock lock(overrideLock);
    return overrideFolder;
}

ScopedSettingsFolder::ScopedSettingsFolder(const juce::File& folder)
    : previous(getSettingsFolderOverride())
{
    setSettingsFolderOverride(folder);
}

ScopedSettingsFolder::~ScopedSettingsFolder()
{
    setSettingsFolderOverride(previous);
}

} // namespace nerrow
