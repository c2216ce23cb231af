/*
 * Keeps two settings files, the user's own and the all-users one, opened together the first time
 * either is asked for; values missing from the user's file are looked up in the all-users one.
 * closeFiles drops both files and the cached answer on whether the all-users file can be written.
 * keepUnreadableFiles reopens both from disk and sets aside the ones this run cannot use.
 */
#include "core/AppSettings.h"
#include "interp/SharedObjects.h"

#include "platform/SettingsLocation.h"

AppSettings::AppSettings()
{
    options.applicationName = "Nerrow";
    options.filenameSuffix = ".conf";
    options.folderName = nerrow::settingsFolderName("Quorvale/Nerrow");
    options.commonToAllUsers = true;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
}

AppSettings::~AppSettings()
{
    closeFiles();
}

void AppSettings::openFiles()
{
    // A copy, so that switching commonToAllUsers to pick each default file leaves the stored
    // options unchanged.
    auto o = options;
    if (userSettings == nullptr)
    {
        o.commonToAllUsers = false;
        userSettings = std::make_unique<SettingsFile>(o.getDefaultFile(), o);
    }
    if (commonSettings == nullptr)
    {
        o.commonToAllUsers = true;
        commonSettings = std::make_unique<SettingsFile>(o.getDefaultFile(), o);
    }
    // Set on every open, so a user file opened alone still falls back to the all-users file.
    userSettings->setFallbackPropertySet(commonSettings.get());
}

SettingsFile* AppSettings::getUserSettings()
{
    if (userSettings == nullptr)
        openFiles();
    return userSettings.get();
}

SettingsFile* AppSettings::getCommonSettings(bool returnUserSettingsIfReadOnly)
{
    if (commonSettings == nullptr)
        openFiles();

    if (returnUserSettingsIfReadOnly)
    {
        // Three states: 0 not yet tried, -1 writable, 1 read-only; a trial save decides, and the
        // answer is kept until closeFiles.
        if (commonSettingsAreReadOnly == 0)
            commonSettingsAreReadOnly = commonSettings->save() ? -1 : 1;
        if (commonSettingsAreReadOnly > 0)
            return userSettings.get();
    }
    return commonSettings.get();
}

bool AppSettings::saveIfNeeded()
{
    // A file never opened counts as saved; if the user's save fails, the all-users file is not
    // tried.
    return (userSettings == nullptr || userSettings->saveIfNeeded()) &&
           (commonSettings == nullptr || commonSettings->saveIfNeeded());
}

void AppSettings::closeFiles()
{
    userSettings.reset();
    commonSettings.reset();
    // Resetting the cached answer makes the next request with returnUserSettingsIfReadOnly try the
    // trial save again.
    commonSettingsAreReadOnly = 0;
}

juce::Array<AppSettings::UnreadableFile>
AppSettings::keepUnreadableFiles(const std::function<bool(juce::PropertySet&)>& isReadable)
{
    // Closing first makes openFiles read both files afresh instead of keeping the objects already
    // loaded.
    closeFiles();
    openFiles();

    juce::Array<UnreadableFile> unreadable;
    for (auto* settings : {commonSettings.get(), userSettings.get()})
    {
        // The same file under both names is moved and reported once; the other one, refused
        // too, never writes over what took its place.
        const bool second =
            settings == userSettings.get() && settings->getFile() == commonSettings->getFile();
        // A refused file's values are not used; it is moved aside, and keptAs records where it
        // went.
        if (settings->wasRefused())
        {
            if (!second)
                unreadable.add({settings->getFile(), settings->moveAside(), false});
        }
        else if (settings->wasRead() && !isReadable(*settings))
        {
            // It stays in place, copied aside only before it is first written over, so keptAs is
            // left empty.
            settings->keepBeforeWritingOver();
            if (!second)
                unreadable.add({settings->getFile(), {}, true});
        }
    }
    return unreadable;
}
