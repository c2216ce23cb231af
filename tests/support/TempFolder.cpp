#include "tests/support/TempFolder.h"

namespace nerrow::test
{

// A unique name: tests run in parallel processes, which would all pick the same first free name.
TempFolder::TempFolder()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("nerrow-test-" + juce::Uuid().toDashedString()))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::File TempFolder::getChildFile(const juce::String& relativePath) const
{
    return folder.getChildFile(relativePath);
}

} // namespace nerrow::test
