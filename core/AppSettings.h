#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The settings file: "Nerrow.conf" in the folder "Quorvale/Nerrow", common to all users (the
// user's own file when that one cannot be written), compressed.
class AppSettings : public juce::ApplicationProperties
{
public:
    AppSettings();
};
