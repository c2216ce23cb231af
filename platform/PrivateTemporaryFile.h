#pragma once

#include <juce_core/juce_core.h>

namespace nerrow
{

// A new empty file in the temporary folder that only this user can read and write, under a
// random name, created exclusively and never through a link planted at its name; deleted with
// this object. Unlike juce::TemporaryFile, whose name can be guessed and which is opened later
// by name, so a link placed there in between would redirect the write.
class PrivateTemporaryFile
{
public:
    explicit PrivateTemporaryFile(const juce::String& suffix = {});
    ~PrivateTemporaryFile();

    PrivateTemporaryFile(const PrivateTemporaryFile&) = delete;
    PrivateTemporaryFile& operator=(const PrivateTemporaryFile&) = delete;

    // An empty File when no file could be created.
    const juce::File& getFile() const { return file; }

private:
    juce::File file;
};

} // namespace nerrow
