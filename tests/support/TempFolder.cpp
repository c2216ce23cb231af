#include "tests/support/TempFolder.h"

namespace nerrow::test
{

TempFolder::TempFolder()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getNonexistentChildFile("nerrow-test-", "", false))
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
