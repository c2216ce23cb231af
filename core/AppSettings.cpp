#include "core/AppSettings.h"
#include "interp/SharedObjects.h"

#include "platform/SettingsLocation.h"

AppSettings::AppSettings()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Nerrow";
    options.filenameSuffix = ".conf";
    options.folderName = nerrow::settingsFolderName("Quorvale/Nerrow");
    options.commonToAllUsers = true;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    setStorageParameters(options);
}

juce::Array<juce::File>
AppSettings::keepUnreadableFiles(const std::function<bool(juce::PropertiesFile&)>& isReadable) const
{
    auto options = getStorageParameters();
    options.doNotSave = true;
    juce::Array<juce::File> files;
    for (const bool common : {true, false})
    {
        options.commonToAllUsers = common;
        files.addIfNotAlreadyThere(options.getDefaultFile());
    }

    juce::Array<juce::File> copies;
    for (const auto& file : files)
    {
        if (!file.existsAsFile())
            continue;
        juce::PropertiesFile stored(file, options);
        if (stored.isValidFile() && isReadable(stored))
            continue;
        const auto copy =
            file.getSiblingFile(file.getFileName() + ".unreadable").getNonexistentSibling(false);
        if (file.copyFileTo(copy))
            copies.add(copy);
    }
    return copies;
}
