#include "platform/gui/FileRequest.h"

namespace nerrow
{

juce::File startingFile(const juce::File& initial)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    if (initial == juce::File())
        return home;
    if (initial.isDirectory() || initial.getParentDirectory().isDirectory())
        return initial;
    return home.getChildFile(initial.getFileName());
}

juce::String startingPathText(const juce::File& start)
{
    return start.isDirectory() ? start.getFullPathName().trimCharactersAtEnd("/") + "/"
                               : start.getFullPathName();
}

} // namespace nerrow
