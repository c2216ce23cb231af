/*
 * Makes a fresh, uniquely named folder under the temp directory with settings, lock, runtime and
 * scratch folders inside it, and builds command lines that run a command under unshare --mount
 * through the isolation script, handing it those folders. The constructor makes the folders, then
 * checks for root and probes by running true through wrap; any failure leaves its reason in
 * problem. The destructor deletes the whole tree.
 */
#include "tests/support/desktop/PrivateFolders.h"

#include <sys/stat.h>
#include <unistd.h>

namespace nerrow::test
{

PrivateFolders::PrivateFolders()
    : root(juce::File::getSpecialLocation(juce::File::tempDirectory)
               .getNonexistentChildFile("nerrow-private", {}, false))
{
    root.createDirectory();
    getSettingsFolder().createDirectory();
    getLockFolder().createDirectory();
    // Anyone may use a lock folder, as /var/tmp itself.
    ::chmod(getLockFolder().getFullPathName().toRawUTF8(), 01777);
    getRuntimeFolder().createDirectory();
    getScratchFolder().createDirectory();
    ::chmod(getRuntimeFolder().getFullPathName().toRawUTF8(), 0700);

    // Checked before the probe, so no unshare is started when it would only fail.
    if (::geteuid() != 0)
    {
        problem = "needs root to run the program in a private mount namespace";
        return;
    }
    // The probe goes through wrap itself, so both unshare and the script are tried just as a real
    // command would be; only its errors are captured.
    juce::ChildProcess probe;
    if (!probe.start(wrap({"true"}), juce::ChildProcess::wantStdErr))
    {
        problem = "cannot start unshare";
        return;
    }
    const auto errors = probe.readAllProcessOutput();
    if (probe.getExitCode() != 0)
        problem = "cannot make a private mount namespace: " + errors.trim();
}

PrivateFolders::~PrivateFolders()
{
    root.deleteRecursively();
}

juce::StringArray PrivateFolders::wrap(const juce::StringArray& command) const
{
    // The script gets the three folder paths first, and the command's own words follow them.
    juce::StringArray arguments{"unshare",
                                "--mount",
                                "--",
                                "env",
                                "XDG_RUNTIME_DIR=" + getRuntimeFolder().getFullPathName(),
                                "sh",
                                NERROW_ISOLATE_SCRIPT,
                                getSettingsFolder().getFullPathName(),
                                getLockFolder().getFullPathName(),
                                getScratchFolder().getFullPathName()};
    arguments.addArray(command);
    return arguments;
}

} // namespace nerrow::test
