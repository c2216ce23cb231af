#include "platform/SettingsLocation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#if NERROW_GUI
#include <juce_gui_basics/juce_gui_basics.h>
#else
#include <juce_events/juce_events.h>
#endif

// Every test process runs with JUCE initialised and the test's own thread as the message thread.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    // The programs the tests start write into folders of their own: the desktop's file dialog
    // adds every file chosen to the recently used list in the user's data folder, and it and the
    // gsettings that JUCE runs at its start (and leaves running after 200 ms) write the desktop's
    // settings store, which is kept in memory. Set before any thread runs.
    const nerrow::test::TempFolder userFolders;
    for (const auto* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        ::setenv(variable, userFolders.getChildFile(variable).getFullPathName().toRawUTF8(), 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);

    // As in the application: a write to a closed socket or pipe (JUCE's message pipe while the
    // process shuts down) fails instead of ending the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

#if NERROW_GUI
    juce::ScopedJuceInitialiser_GUI juce;
#else
    juce::MessageManager::getInstance();
#endif

    // No test reads or writes the machine's own settings files.
    int result = 0;
    {
        nerrow::test::TempFolder settingsFolder;
        nerrow::ScopedSettingsFolder settingsLocation(settingsFolder.getFolder());
        result = RUN_ALL_TESTS();
    }

#if !NERROW_GUI
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
#endif

    return result;
}
