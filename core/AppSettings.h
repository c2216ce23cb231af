#pragma once

#include "core/SettingsFile.h"

#include <functional>
#include <memory>

// The settings files: "Nerrow.conf" in the folder "Quorvale/Nerrow", common to all users, and
// the user's own of the same name, used when that one cannot be written; compressed. Both are
// read as SettingsFile reads them; otherwise this behaves as juce::ApplicationProperties.
class AppSettings
{
public:
    AppSettings();
    // Saves what changed.
    ~AppSettings();

    const juce::PropertiesFile::Options& getStorageParameters() const { return options; }

    SettingsFile* getUserSettings();
    // The all-users file, or with returnUserSettingsIfReadOnly the user's own when the all-users
    // one cannot be written (which the first call tries by saving it).
    SettingsFile* getCommonSettings(bool returnUserSettingsIfReadOnly);

    bool saveIfNeeded();
    void closeFiles();

    struct UnreadableFile
    {
        juce::File file;
        // Where a refused file was moved; an invalid File when it could not be moved, and for
        // one that was read, which is copied only before it is written over.
        juce::File keptAs;
        bool wasRead = false;
    };

    // Reads each settings file this program may use (all users', then the user's own) afresh,
    // and keeps the ones it cannot use beside themselves as "<name>.unreadable", since this run
    // would write its settings over them. One that was refused is moved there, or, when it
    // cannot be moved, left alone: nothing is written over it, and its values are not used. One
    // that was read but whose values isReadable rejects is copied there before it is first
    // written over, or left alone when it cannot be.
    juce::Array<UnreadableFile>
    keepUnreadableFiles(const std::function<bool(juce::PropertySet&)>& isReadable);

private:
    void openFiles();

    juce::PropertiesFile::Options options;
    std::unique_ptr<SettingsFile> userSettings, commonSettings;
    int commonSettingsAreReadOnly = 0;
};
