/*
 * Makes, checks and removes one file through POSIX calls on a raw byte path, so no JUCE name
 * conversion ever touches its name.
 */
#include "tests/support/HostileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nerrow::test
{

HostileFile::HostileFile(const juce::File& folder)
    : path(folder.getFullPathName().toStdString() + "/x\xC0LE di Mii.bin")
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd >= 0)
    {
        const char image[] = "hostile";
        // sizeof counts the closing NUL, so eight bytes are written.
        [[maybe_unused]] const auto written = ::write(fd, image, sizeof(image));
        ::close(fd);
    }
}

HostileFile::~HostileFile()
{
    ::unlink(path.c_str());
}

bool HostileFile::exists() const
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace nerrow::test
