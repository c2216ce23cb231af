#include "platform/gui/DesktopFileDialog.h"

#include "platform/ChildCommand.h"
#include "platform/Utf8.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/wait.h>

namespace nerrow
{

namespace
{

// One path and its line feed; anything longer is not an answer.
constexpr size_t maxAnswerBytes = 64 * 1024;

// Holds every window of the program out of input while it lives, as a modal dialog of its own
// would; it has no window, so nothing of it is seen.
class InputBlocker : public juce::Component
{
public:
    InputBlocker()
    {
        // Visible before it turns modal: a change of visibility of a component that is not
        // showing would end its modal state at once.
        setVisible(true);
        enterModalState(false);
    }

    ~InputBlocker() override { exitModalState(0); }
};

// Reads what the dialog has written so far, without waiting, but never more than one byte past
// the longest answer; false once it has written that much.
bool readAvailable(ChildCommand& dialog, std::string& output)
{
    auto read = ChildCommand::Read::some;
    while (read == ChildCommand::Read::some)
        read = dialog.readOutput(output, ChildCommand::Deadline(), maxAnswerBytes + 1);
    return read != ChildCommand::Read::full;
}

// A control character (C0, DEL or C1) in UTF-8 that is known to be valid.
bool holdsControlCharacter(const unsigned char* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] < 0x20 || bytes[i] == 0x7F ||
            (bytes[i] == 0xC2 && i + 1 < size && bytes[i + 1] < 0xA0))
            return true;
    return false;
}

// The dialog names a file by its canonical path: no part of it is empty, "." or "..". JUCE would
// rewrite such a path by its own rules, taking out one part at a time, which is quadratic.
bool isCanonicalPath(const unsigned char* bytes, size_t size)
{
    size_t start = 1;
    for (size_t i = 1; i <= size; ++i)
    {
        if (i < size && bytes[i] != '/')
            continue;
        const auto length = i - start;
        if (length == 0 || (length <= 2 && bytes[start] == '.' && bytes[i - 1] == '.'))
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

juce::File findDesktopFileDialog(const juce::String& searchPath)
{
    return findOnPath("zenity", searchPath);
}

juce::StringArray makeDesktopFileDialogCommand(const juce::File& program,
                                               const FileRequest& request)
{
    juce::StringArray command{program.getFullPathName(), "--file-selection"};
    if (request.title.isNotEmpty())
        command.add("--title=" + request.title);
    if (request.save)
        command.add("--save");
    if (request.save && request.warnAboutOverwriting)
        command.add("--confirm-overwrite");

    const auto patterns = request.filePatterns.trim();
    if (patterns.isNotEmpty() && patterns != "*" && patterns != "*.*")
    {
        auto tokens = juce::StringArray::fromTokens(patterns, ";,|", "\"");
        tokens.trim();
        tokens.removeEmptyStrings();
        command.add("--file-filter=" + tokens.joinIntoString(" "));
    }

    command.add("--filename=" + startingPathText(startingFile(request.initial)));
    return command;
}

std::vector<std::string>
makeDesktopFileDialogEnvironment(const std::vector<std::string>& environment)
{
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };

    // The user's LC_ALL would set the character set too; as LANG it keeps only the language.
    std::string userLcAll;
    for (const auto& entry : environment)
        if (nameOf(entry) == "LC_ALL")
            userLcAll = entry.substr(entry.find('=') + 1);

    std::vector<std::string> result;
    for (const auto& entry : environment)
    {
        const auto name = nameOf(entry);
        if (name != "LC_ALL" && name != "LC_CTYPE" && !(name == "LANG" && !userLcAll.empty()))
            result.push_back(entry);
    }
    if (!userLcAll.empty())
        result.push_back("LANG=" + userLcAll);
    result.push_back("LC_CTYPE=C.UTF-8");
    return result;
}

juce::File parseDesktopFileDialogAnswer(const juce::MemoryBlock& output)
{
    const auto* bytes = static_cast<const unsigned char*>(output.getData());
    auto size = output.getSize();
    if (size < 2 || size > maxAnswerBytes || bytes[size - 1] != '\n' || bytes[0] != '/')
        return {};
    --size;
    // One line: a line feed before the last, or any other control character, is not a name.
    if (!isValidUtf8(bytes, size) || holdsControlCharacter(bytes, size) ||
        !isCanonicalPath(bytes, size))
        return {};
    return juce::File(juce::String::fromUTF8(reinterpret_cast<const char*>(bytes), (int) size));
}

std::optional<juce::File> runDesktopFileDialog(const juce::File& program,
                                               const FileRequest& request)
{
    // Ended, with everything it started, when this returns before it has ended.
    ChildCommand dialog(makeDesktopFileDialogCommand(program, request),
                        {makeDesktopFileDialogEnvironment(currentEnvironment())});
    if (!dialog.started())
        return std::nullopt;

    std::string output;
    {
        const InputBlocker blocker;
        for (;;)
        {
            // An answer longer than any path ends the dialog, so that a dialog writing without
            // end cannot hold the program.
            if (!readAvailable(dialog, output))
                return juce::File();
            if (dialog.waitForExit(ChildCommand::Deadline()))
                break;
            // One round of events (or a millisecond's sleep when none waits) between two looks
            // at the dialog: the windows take input again as soon as it has ended, and a click
            // that comes then is not thrown away. Quitting, or every modal run cancelled: the
            // dialog goes too.
            if (!juce::MessageManager::getInstance()->runDispatchLoopUntil(0) ||
                !blocker.isCurrentlyModal(false))
                return juce::File();
        }
    }
    // What it wrote before it ended; a helper it left behind may hold the pipe open.
    if (!readAvailable(dialog, output) || !WIFEXITED(dialog.exitStatus()))
        return juce::File();
    switch (WEXITSTATUS(dialog.exitStatus()))
    {
    case 0:
        return parseDesktopFileDialogAnswer(juce::MemoryBlock(output.data(), output.size()));
    case 1:
        return juce::File();
    default:
        return std::nullopt;
    }
}

} // namespace nerrow
