#pragma once

#include "platform/gui/FileRequest.h"

#include <optional>
#include <string>
#include <vector>

// The desktop's own file dialog (zenity), run as a program of its own with an argument list and
// no shell. It stands in for JUCE's built-in file browser, whose folder listing overflows a heap
// buffer on a file name that is not valid UTF-8, and for JUCE's own way of running zenity, which
// changes the process's working directory, trims the answer and reads it in the locale's
// character set (a C locale turns "é" into "?", naming another file).
namespace nerrow
{

// The dialog program found on the search path; an empty file when there is none.
juce::File findDesktopFileDialog(const juce::String& searchPath);

// The dialog's arguments, the program first. It starts at the request's file, in its folder, or
// in the home folder.
juce::StringArray makeDesktopFileDialogCommand(const juce::File& program,
                                               const FileRequest& request);

// The dialog's environment ("NAME=value" entries) made from ours: it answers in UTF-8 whatever
// the user's locale, whose language it keeps.
std::vector<std::string>
makeDesktopFileDialogEnvironment(const std::vector<std::string>& environment);

// The file the dialog's standard output names: exactly one line, a canonical absolute path (no
// part empty, "." or "..") in valid UTF-8 without control characters followed by one line feed,
// at most 64 KiB in all. Anything else names no file (an empty juce::File).
juce::File parseDesktopFileDialogAnswer(const juce::MemoryBlock& output);

// Runs the dialog while the program's own windows keep painting but take no input. Returns the
// chosen file, an empty file when cancelled or when the answer names no file, or nothing when
// the dialog could not be started. A dialog that writes more than an answer can hold is ended
// there, unread.
std::optional<juce::File> runDesktopFileDialog(const juce::File& program,
                                               const FileRequest& request);

} // namespace nerrow
