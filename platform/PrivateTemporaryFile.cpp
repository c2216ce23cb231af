#include "platform/PrivateTemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace nerrow
{

namespace
{

constexpr int attempts = 8;

juce::String randomName()
{
    juce::uint8 bytes[16];
    if (::getrandom(bytes, sizeof(bytes), 0) != (ssize_t) sizeof(bytes))
        return {};
    return "nerrow-" + juce::String::toHexString(bytes, (int) sizeof(bytes), 0);
}

} // namespace

PrivateTemporaryFile::PrivateTemporaryFile(const juce::String& suffix)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory);
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto name = randomName();
        if (name.isEmpty())
            return;

        const auto candidate = folder.getChildFile(name + suffix);
        const int fd = ::open(candidate.getFullPathName().toRawUTF8(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
        {
            ::close(fd);
            file = candidate;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

PrivateTemporaryFile::~PrivateTemporaryFile()
{
    if (file != juce::File())
        file.deleteFile();
}

} // namespace nerrow
