#include "platform/PrivateTemporaryFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace nerrow
{

PrivateTemporaryFile::PrivateTemporaryFile(const juce::String& suffix)
{
    // mkostemps creates the file as promised (exclusively, mode 0600, never through a link) under
    // six characters of its own, which glibc does not make unpredictable; the 128 random bits
    // before them do.
    juce::uint8 bytes[16];
    if (::getrandom(bytes, sizeof(bytes), 0) != (ssize_t) sizeof(bytes))
        return;
    const auto ending = suffix.toStdString();
    auto path = juce::File::getSpecialLocation(juce::File::tempDirectory)
                    .getChildFile("nerrow-" + juce::String::toHexString(bytes, sizeof(bytes), 0))
                    .getFullPathName()
                    .toStdString() +
                "-XXXXXX" + ending;
    const int fd = ::mkostemps(path.data(), (int) ending.size(), O_CLOEXEC);
    if (fd < 0)
        return;
    ::close(fd);
    file = juce::File(path);
}

PrivateTemporaryFile::~PrivateTemporaryFile()
{
    if (file != juce::File())
        file.deleteFile();
}

} // namespace nerrow
