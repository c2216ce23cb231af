#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A settings file in the forms of juce::PropertiesFile, which never opens it. JUCE's reader
// inflates without bound, takes its texts for UTF-8 unchecked, waits for a writer on a pipe and
// parses the XML form with the reader outside XML must not reach; and a file checked first
// could be replaced before JUCE opened it again. So the file is read once, whole, and decoded
// here exactly as JUCE decodes it, and its values are taken only when all of it passed. Saving
// writes JUCE's compressed form to a new file that then takes the file's name, as JUCE does.
class SettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    // Reads the file. Of the options, the case rule of the key names, the save delay and
    // whether to save at all are used.
    SettingsFile(const juce::File& file, const juce::PropertiesFile::Options& options);
    // Saves what changed.
    ~SettingsFile() override;

    const juce::File& getFile() const { return file; }

    // The file was there and nothing of it was taken: it is not a regular file, not one of
    // JUCE's three forms, larger than 16 MiB (inflated too) in a binary form, holds a text that
    // is not UTF-8, or is in the XML form and refused as all outside XML is.
    bool wasRefused() const { return refused; }
    // The file was there and its values were taken.
    bool wasRead() const { return valuesTaken; }
    // The bytes read, when they were taken.
    const juce::MemoryBlock& getStoredBytes() const { return stored; }

    // From now on nothing is written over the file.
    void leaveFileAlone() { fileLeftAlone = true; }

    bool save();
    bool saveIfNeeded();
    bool needsToBeSaved() const;

private:
    void propertyChanged() override;
    void timerCallback() override;

    const juce::File file;
    const juce::PropertiesFile::Options options;
    juce::MemoryBlock stored;
    bool refused = false;
    bool valuesTaken = false;
    bool fileLeftAlone = false;
    bool needsWriting = false;
};
