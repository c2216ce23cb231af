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

// Where a chooser starts for the request's initial file: the home folder for none, the file or
// folder itself where its folder exists, else a file of its name in the home folder.
juce::File startingFile(const juce::File& initial);

// The path a chooser proposes for it: a folder's with a "/" at its end.
juce::String startingPathText(const juce::File& start);

} // namespace nerrow
