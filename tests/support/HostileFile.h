#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace nerrow::test
{

// A file whose name is not valid UTF-8 ("x\xC0LE di Mii.bin"), made and removed by raw bytes:
// JUCE builds the names it lists with String(CharPointer_UTF8), which overflows a buffer on it,
// so it is gone before a TempFolder around it deletes its folder.
class HostileFile
{
public:
    explicit HostileFile(const juce::File& folder);
    ~HostileFile();

    HostileFile(const HostileFile&) = delete;
    HostileFile& operator=(const HostileFile&) = delete;

    bool exists() const;

private:
    std::string path;
};

} // namespace nerrow::test
