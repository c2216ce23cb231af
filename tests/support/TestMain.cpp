#include <gtest/gtest.h>

#if NERROW_GUI
    #include <juce_gui_basics/juce_gui_basics.h>
#else
    #include <juce_events/juce_events.h>
#endif

// Every test process runs with JUCE initialised and the test's own thread as the message thread.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

#if NERROW_GUI
    juce::ScopedJuceInitialiser_GUI juce;
#else
    juce::MessageManager::getInstance();
#endif

    const int result = RUN_ALL_TESTS();

#if !NERROW_GUI
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
#endif

    return result;
}
