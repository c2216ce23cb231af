#pragma once

#include <juce_core/juce_core.h>

namespace nerrow::test
{

// A fresh folder under the system's temporary folder, deleted with everything in it at the end.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const juce::File& getFolder() const { return folder; }
    juce::File getChildFile(const juce::String& relativePath) const;

private:
    juce::File folder;
};

} // namespace nerrow::test
