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

// The file a chooser's answer names: when saving, a name typed without an extension gets the
// first pattern's (".wrem" for "*.wrem"), as the desktop's own save dialogs add it, so that the
// file is listed under the pattern afterwards.
juce::File withPatternExtension(const FileRequest& request, const juce::File& answer);

// Whether the chooser may return the file, saying why not through the dialog layer. A file to
// open must be an existing regular file that can be read. Saving over an existing file is
// confirmed first where the request asks for it, unless the chooser has already asked about
// this very name.
bool acceptChosenFile(const FileRequest& request, const juce::File& file, bool overwriteAsked);

} // namespace nerrow
