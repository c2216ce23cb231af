/*
 * Decides where a file chooser starts, completes a typed save name with the first pattern's
 * extension, and checks an answer before it is returned. A refusal is explained through the dialog
 * layer. A file to open is judged by stat and access alone, a save is refused on a folder, and
 * overwriting may be confirmed first.
 */
#include "platform/gui/FileRequest.h"

#include "platform/gui/Dialogs.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace nerrow
{

namespace
{

enum class Unfit
{
    no,
    missing,
    notReadable,
    folder
};

// Only looked at, never opened: opening a device or a pipe can block or act.
Unfit unfitToOpen(const juce::File& file)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info;
    // A missing path, or one through a part that is not a folder, counts as not found; any other
    // stat failure counts as unreadable.
    if (::stat(path, &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Unfit::missing : Unfit::notReadable;
    if (S_ISDIR(info.st_mode))
        return Unfit::folder;
    // Devices, pipes and sockets count as unreadable, so they are never opened.
    if (!S_ISREG(info.st_mode) || ::access(path, R_OK) != 0)
        return Unfit::notReadable;
    return Unfit::no;
}

void sayWhyRefused(Unfit unfit, const juce::File& file)
{
    const auto quoted = "\"" + file.getFullPathName() + "\"\n";
    juce::String title;
    juce::String text;
    switch (unfit)
    {
    case Unfit::missing:
        title = "File Not Found";
        text = quoted + "File not found.\nCheck the file name and try again.";
        break;
    case Unfit::folder:
        title = "Not A File";
        text = quoted + "This is a folder.\nType the name of a file.";
        break;
    case Unfit::notReadable:
    // The no case is listed only so that the switch covers every value; the callers pass it only
    // for a refusal.
    case Unfit::no:
        title = "Cannot Open File";
        text = quoted + "This is not a file that can be read.";
        break;
    }
    dialogs().showMessageBox(juce::MessageBoxIconType::WarningIcon, title, text, {}, nullptr);
}

// The extension of the request's first pattern when it is a plain "*.ext".
juce::String patternExtension(const juce::String& filePatterns)
{
    const auto first =
        juce::StringArray::fromTokens(filePatterns, ";,|", "\"")[0].trim().unquoted().trim();
    // "*." is too short, and "*.b*" or "*.a/b" hold a wildcard or slash, so they give no
    // extension; "*.wrem" gives ".wrem".
    if (!first.startsWith("*.") || first.length() < 3 || first.substring(1).containsAnyOf("*?/"))
        return {};
    return first.substring(1);
}

} // namespace

juce::File startingFile(const juce::File& initial)
{
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    if (initial == juce::File())
        return home;
    if (initial.isDirectory() || initial.getParentDirectory().isDirectory())
        return initial;
    // For /gone/x.bin with /gone missing, the chooser starts at x.bin in the home folder.
    return home.getChildFile(initial.getFileName());
}

juce::String startingPathText(const juce::File& start)
{
    // The root "/" trims to empty and comes back as "/".
    return start.isDirectory() ? start.getFullPathName().trimCharactersAtEnd("/") + "/"
                               : start.getFullPathName();
}

juce::File withPatternExtension(const FileRequest& request, const juce::File& answer)
{
    const auto name = answer.getFileName();
    // A leading dot starts a hidden file's name, not an extension.
    if (!request.save || name.isEmpty() || name.lastIndexOfChar('.') > 0 || answer.isDirectory())
        return answer;
    const auto extension = patternExtension(request.filePatterns);
    // The sibling stays in the same folder: "take" with "*.wrem" becomes "take.wrem".
    return extension.isEmpty() ? answer : answer.getSiblingFile(name + extension);
}

bool acceptChosenFile(const FileRequest& request, const juce::File& file, bool overwriteAsked)
{
    if (!request.save)
    {
        const auto unfit = unfitToOpen(file);
        if (unfit != Unfit::no)
            sayWhyRefused(unfit, file);
        return unfit == Unfit::no;
    }

    if (file.isDirectory())
    {
        sayWhyRefused(Unfit::folder, file);
        return false;
    }
    // No question is asked when none was requested, when the chooser already asked about this
    // name, or when nothing exists there yet.
    if (!request.warnAboutOverwriting || overwriteAsked || !file.exists())
        return true;
    // JUCE's own chooser's question and answers.
    return dialogs().showOkCancelBox(
        juce::MessageBoxIconType::WarningIcon, TRANS("File already exists"),
        TRANS("There's already a file called: FLNM").replace("FLNM", file.getFullPathName()) +
            "\n\n" + TRANS("Are you sure you want to overwrite it?"),
        TRANS("Overwrite"), TRANS("Cancel"), nullptr);
}

} // namespace nerrow
