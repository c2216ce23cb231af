/*
 * Takes an exclusive, non-blocking flock on the lock file and holds it by keeping the descriptor
 * open until destruction.
 */
#include "platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nerrow
{

InstanceLock::InstanceLock(const juce::File& lockFile)
{
    if (lockFile == juce::File())
        return;
    // O_NOFOLLOW refuses a symbolic link at the lock path.
    const int file = ::open(lockFile.getFullPathName().toRawUTF8(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    int result;
    do
        result = ::flock(file, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0)
    {
        fd = file;
        return;
    }
    // Only EWOULDBLOCK means another holder; other failures leave both flags false.
    heldElsewhere = errno == EWOULDBLOCK;
    ::close(file);
}

InstanceLock::~InstanceLock()
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace nerrow
