#include "platform/InstanceFolder.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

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

// Entries another user made while the folder was open to them (a lock they hold, a socket they
// listen on) would stand in for this user's own: they go, and a folder where one cannot go (a
// folder of theirs with something in it) is refused.
bool removeEntriesOfOthers(int folder)
{
    const int listing = ::dup(folder);
    DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (entries == nullptr)
    {
        if (listing >= 0)
            ::close(listing);
        return false;
    }

    bool allOwn = true;
    while (const auto* entry = ::readdir(entries))
    {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status;
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        {
            allOwn = allOwn && errno == ENOENT;
            continue;
        }
        if (status.st_uid == ::getuid())
            continue;
        if (::unlinkat(folder, entry->d_name, S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0 &&
            errno != ENOENT)
            allOwn = false;
    }
    ::closedir(entries);
    return allOwn;
}

// Makes the folder (mode 0700) unless it is there; a folder of ours that others may enter is
// closed to them, and what they left in it removed. Anything else at that name, a link included,
// is refused.
bool makePrivate(const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    ::mkdir(path.toRawUTF8(), 0700);
    const int fd = ::open(path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    const bool made = ::fstat(fd, &status) == 0 && isOwnDirectory(status) &&
                      ((status.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0) &&
                      removeEntriesOfOthers(fd);
    ::close(fd);
    return made;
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
