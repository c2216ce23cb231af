#pragma once

#include <juce_core/juce_core.h>

namespace nerrow
{

// What a file chooser is asked for.
struct FileRequest
{
    juce::String title;
    // The file or folder the chooser starts at; an empty file starts in the home folder.
    juce::File initial;
    // Wildcards separated by ';', ',' or '|', such as "*.bin".
    juce::String filePatterns;
    bool save = false;
    bool warnAboutOverwriting = false;
};

} // namespace nerrow
