#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The settings file: "Nerrow.conf" in the folder "Quorvale/Nerrow", common to all users (the
// user's own file when that one cannot be written), compressed.
class AppSettings : public juce::ApplicationProperties
{
public:
    AppSettings();

    // Copies each settings file this program may use (all users', then the user's own) that
    // exists but cannot be read, or fails the check, beside itself as "<name>.unreadable",
    // since this run would write its settings over it; the copies made. A file JUCE's reader
    // cannot safely be given (larger than 16 MiB once inflated, texts that are not UTF-8, XML
    // the outside-XML guard refuses) is moved there instead, and the defaults are used.
    juce::Array<juce::File>
    keepUnreadableFiles(const std::function<bool(juce::PropertiesFile&)>& isReadable) const;
};
