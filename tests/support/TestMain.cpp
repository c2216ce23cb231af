#include "platform/SettingsLocation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>

#if NERROW_GUI
#include <juce_gui_basics/juce_gui_basics.h>
#else
#include <juce_events/juce_events.h>
#endif

// Every test process runs with JUCE initialised and the test's own thread as the message thread.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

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
