#include "core/AppSettings.h"
#include "interp/SharedObjects.h"

#include "platform/SettingsLocation.h"

#include <cstdio>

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
        if (commonSettingsAreReadOnly == 0)
            commonSettingsAreReadOnly = commonSettings->save() ? -1 : 1;
        if (commonSettingsAreReadOnly > 0)
            return userSettings.get();
    }
    return commonSettings.get();
}

bool AppSettings::saveIfNeeded()
{
    return (userSettings == nullptr || userSettings->saveIfNeeded()) &&
           (commonSettings == nullptr || commonSettings->saveIfNeeded());
}

void AppSettings::closeFiles()
{
    userSettings.reset();
    commonSettings.reset();
    commonSettingsAreReadOnly = 0;
}

juce::Array<AppSettings::UnreadableFile>
AppSettings::keepUnreadableFiles(const std::function<bool(juce::PropertySet&)>& isReadable)
{
    closeFiles();
    openFiles();

    juce::Array<UnreadableFile> unreadable;
    juce::Array<juce::File> seen, leftAlone;
    for (auto* settings : {commonSettings.get(), userSettings.get()})
    {
        // The same file under both names is kept once, and left alone by both.
        const auto& file = settings->getFile();
        if (leftAlone.contains(file))
            settings->leaveFileAlone();
        if (seen.contains(file))
            continue;
        seen.add(file);

        const auto copy =
            file.getSiblingFile(file.getFileName() + ".unreadable").getNonexistentSibling(false);
        if (settings->wasRefused())
        {
            // Renamed, never opened: JUCE's move falls back to copying, which opens the file,
            // and opening a pipe waits for a writer.
            const auto from = file.getFullPathName();
            const auto to = copy.getFullPathName();
            const bool moved = ::rename(from.toRawUTF8(), to.toRawUTF8()) == 0;
            if (!moved)
            {
                settings->leaveFileAlone();
                leftAlone.add(file);
            }
            unreadable.add({file, moved ? copy : juce::File()});
        }
        else if (settings->wasRead() && !isReadable(*settings))
        {
            const auto& stored = settings->getStoredBytes();
            const bool copied = copy.replaceWithData(stored.getData(), stored.getSize());
            unreadable.add({file, copied ? copy : juce::File()});
        }
    }
    return unreadable;
}
