/*
 * Entry point that runs MainApp itself as the JUCE application.
 */
#include "app/MainApp.h"
#include "interp/SharedObjects.h"

START_JUCE_APPLICATION(MainApp)
