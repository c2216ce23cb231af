#pragma once

#include <juce_core/juce_core.h>

namespace nerrow::test
{

// Fresh folders that the commands run through wrap() see, in a private mount namespace, in
// place of the all-users settings folder (/var/Quorvale) and JUCE's lock folder (/var/tmp), so
// that the program's runs neither touch nor depend on the machine's own settings and locks.
// Needs root; deleted with everything in them at the end.
class PrivateFolders
{
public:
    PrivateFolders();
    ~PrivateFolders();

    // Empty when commands can run isolated; else why they cannot.
    const juce::String& getProblem() const { return problem; }

    juce::File getSettingsFolder() const { return root.getChildFile("settings"); }
    juce::File getLockFolder() const { return root.getChildFile("lock"); }
    // The user's runtime folder (XDG_RUNTIME_DIR), where the program keeps its own lock.
    juce::File getRuntimeFolder() const { return root.getChildFile("runtime"); }
    // Where each isolated run mounts its own scratch layer; empty outside those runs.
    juce::File getScratchFolder() const { return root.getChildFile("scratch"); }
    // Where the program keeps its settings file.
    juce::File getSettingsFile() const
    {
        return getSettingsFolder().getChildFile("Nerrow/Nerrow.conf");
    }

    juce::StringArray wrap(const juce::StringArray& command) const;

private:
    juce::File root;
    juce::String problem;
};

} // namespace nerrow::test
