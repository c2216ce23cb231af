#pragma once

#include "platform/gui/FileRequest.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nerrow
{

// The file chooser where the desktop has no file dialog: one text box for the path, proposed
// from the request's starting file, and OK and Cancel. It lists no folder, so no file name it
// has not been given is ever read or shown.
class PathBox : public juce::Component
{
public:
    explicit PathBox(const FileRequest& request);

    // The file the box names: the text as it stands, a relative path taken in the folder of the
    // proposed one; an empty file when the box is empty.
    juce::File getChosenFile() const;

    juce::TextEditor& getPathEditor() { return pathEditor; }

    // Asks modally until the user gives a file the request accepts, or cancels (an empty file).
    // A refused name is said so and the box stays open on it; a name saved without an extension
    // gets the pattern's, and saving over an existing file is confirmed first when the request
    // asks for it.
    static juce::File ask(const FileRequest& request);

    void resized() override;
    void parentHierarchyChanged() override;

private:
    void confirm();
    void close(int result);

    FileRequest request;
    juce::File proposedFolder;
    juce::File accepted;
    juce::TextEditor pathEditor;
    juce::TextButton okButton{"OK"};
    juce::TextButton cancelButton{"Cancel"};
};

} // namespace nerrow
