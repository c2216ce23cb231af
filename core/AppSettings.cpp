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
