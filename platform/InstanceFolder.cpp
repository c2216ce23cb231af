#include "platform/InstanceFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace nerrow
{

namespace
{

bool isOwnDirectory(const struct stat& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

// A base folder in which nobody else can replace what we make.
bool isSafeBase(const juce::File& folder)
{
    struct stat status;
    return ::lstat(folder.getFullPathName().toRawUTF8(), &status) == 0 && isOwnDirectory(status) &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the folder (mode 0700) unless it is there; a folder of ours that others may enter is
// closed to them. Anything else at that name, a link included, is refused.
bool makePrivate(const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    ::mkdir(path.toRawUTF8(), 0700);
    struct stat status;
    if (::lstat(path.toRawUTF8(), &status) != 0 || !isOwnDirectory(status))
        return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(path.toRawUTF8(), 0700) == 0;
}

juce::File folderFromEnvironment(const char* variable)
{
    const auto value = juce::SystemStats::getEnvironmentVariable(variable, {});
    return juce::File::isAbsolutePath(value) ? juce::File(value) : juce::File();
}

} // namespace

juce::File instanceFolder(const juce::String& instanceName)
{
    const auto name = juce::File::createLegalFileName(instanceName);

    const auto runtime = folderFromEnvironment("XDG_RUNTIME_DIR");
    if (runtime != juce::File() && isSafeBase(runtime) && makePrivate(runtime.getChildFile(name)))
        return runtime.getChildFile(name);

    auto cache = folderFromEnvironment("XDG_CACHE_HOME");
    if (cache == juce::File())
    {
        const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
        if (home == juce::File() || !isSafeBase(home))
            return {};
        cache = home.getChildFile(".cache");
        ::mkdir(cache.getFullPathName().toRawUTF8(), 0700);
    }
    if (isSafeBase(cache) && makePrivate(cache.getChildFile(name)))
        return cache.getChildFile(name);
    return {};
}

} // namespace nerrow
