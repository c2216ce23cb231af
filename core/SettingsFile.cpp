#include "core/SettingsFile.h"
#include "interp/SharedObjects.h"

#include "core/SettingsEncoding.h"
#include "platform/OutsideXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace
{

// Makes the first free name of "<name>.unreadable", "<name>2.unreadable"... with make, which
// returns false and sets errno to EEXIST while the name it is given is taken, so that no file
// kept earlier is ever replaced.
juce::File keepUnderFreeName(const juce::File& file, const std::function<bool(const char*)>& make)
{
    for (int number = 1; number <= 1000; ++number)
    {
        const auto kept = file.getSiblingFile(
            file.getFileName() + (number > 1 ? juce::String(number) : "") + ".unreadable");
        if (make(kept.getFullPathName().toRawUTF8()))
            return kept;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// Renamed, never opened: opening a pipe waits for a writer. Where the file system cannot
// rename without replacing, a second link and the old one removed do the same.
bool moveWithoutReplacing(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from, to) != 0)
        return false;
    ::unlink(from);
    return true;
}

// A new file holding the bytes, on the disk before the file they came from is written over.
bool writeNewFile(const char* path, const juce::MemoryBlock& bytes, mode_t mode)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const auto* data = static_cast<const char*>(bytes.getData());
    size_t written = 0;
    while (written < bytes.getSize())
    {
        const auto count = ::write(fd, data + written, bytes.getSize() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        written += (size_t) count;
    }
    const bool ok = written == bytes.getSize() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok)
    {
        ::unlink(path);
        errno = EIO;
        return false;
    }
    return true;
}

} // namespace

SettingsFile::SettingsFile(const juce::File& fileToUse, const juce::PropertiesFile::Options& o)
    : juce::PropertySet(o.ignoreCaseOfKeyNames), file(fileToUse), options(o)
{
    juce::MemoryBlock bytes;
    SettingsValues values;
    SettingsForm form;
    if (nerrow::readRegularFile(file, largestSettingsBytes, bytes) &&
        readSettingsBytes(bytes.getData(), bytes.getSize(), options.ignoreCaseOfKeyNames, values,
                          form))
    {
        stored = std::move(bytes);
        takeSettingsValues(std::move(values), getAllProperties());
        valuesTaken = true;
        return;
    }
    refused = file.exists();
}

SettingsFile::~SettingsFile()
{
    saveIfNeeded();
}

juce::File SettingsFile::moveAside()
{
    const juce::ScopedLock lock(getLock());
    if (refused && keptAs == juce::File())
    {
        const auto from = file.getFullPathName();
        keptAs = keepUnderFreeName(file, [&from](const char* to)
                                   { return moveWithoutReplacing(from.toRawUTF8(), to); });
        if (keptAs == juce::File())
            leaveFileAlone();
    }
    return keptAs;
}

void SettingsFile::keepBeforeWritingOver()
{
    const juce::ScopedLock lock(getLock());
    mustKeepStored = valuesTaken;
}

bool SettingsFile::save()
{
    const juce::ScopedLock lock(getLock());
    stopTimer();

    if (options.doNotSave || fileLeftAlone || (refused && keptAs == juce::File()) ||
        file == juce::File() || file.isDirectory() || !file.getParentDirectory().createDirectory())
        return false;

    if (!replaceFile(writeSettingsBytes(getAllProperties(), options.storageFormat)))
        return false;
    needsWriting = false;
    return true;
}

bool SettingsFile::replaceFile(const juce::MemoryBlock& bytes)
{
    const juce::TemporaryFile temporary(file);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (!out.openedOk() || !out.write(bytes.getData(), bytes.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // The bytes read are copied only now, when the file is about to be written over, and the
    // copy goes again when it is not: a file this run cannot write gains no copy at each start.
    const bool copying = mustKeepStored && keptAs == juce::File();
    if (copying)
    {
        struct stat info
        {
        };
        const auto mode = ::stat(file.getFullPathName().toRawUTF8(), &info) == 0
                              ? (mode_t) (info.st_mode & 0666)
                              : (mode_t) 0600;
        keptAs = keepUnderFreeName(file, [this, mode](const char* to)
                                   { return writeNewFile(to, stored, mode); });
        if (keptAs == juce::File())
        {
            leaveFileAlone();
            return false;
        }
    }
    if (!temporary.overwriteTargetFileWithTemporary())
    {
        if (copying)
        {
            ::unlink(keptAs.getFullPathName().toRawUTF8());
            keptAs = juce::File();
        }
        return false;
    }
    return true;
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock lock(getLock());
    return !needsWriting || save();
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock lock(getLock());
    return needsWriting;
}

void SettingsFile::propertyChanged()
{
    needsWriting = true;
    if (options.millisecondsBeforeSaving > 0)
        startTimer(options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}
