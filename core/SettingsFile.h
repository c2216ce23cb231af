#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A settings file in the forms of juce::PropertiesFile, which never opens it. JUCE's reader
// inflates without bound, takes a damaged stream for an empty one, takes its texts for UTF-8
// unchecked, waits for a writer on a pipe and parses the XML form with the reader outside XML
// must not reach; and a file checked first could be replaced before JUCE opened it again. So the
// file is read once, whole, decoded strictly (SettingsEncoding), and its values are taken only
// when all of it passed. Saving writes the form the options name to a new file that then takes
// the file's name, as JUCE does; bytes that were not taken are never written over unless they
// are kept beside the file first.
class SettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    // Reads the file. Of the options, the case rule of the key names, the storage format, the
    // save delay and whether to save at all are used.
    SettingsFile(const juce::File& file, const juce::PropertiesFile::Options& options);
    // Saves what changed.
    ~SettingsFile() override;

    const juce::File& getFile() const { return file; }

    // The file was there and nothing of it was taken: it is not a regular file, is larger than
    // 16 MiB, or is not exactly what JUCE writes in one of its three forms. It is not written
    // over until moveAside has moved it.
    bool wasRefused() const { return refused; }
    // The file was there and its values were taken.
    bool wasRead() const { return valuesTaken; }

    // Moves a refused file to the first free "<name>.unreadable", "<name>2.unreadable"...,
    // never over another file, and returns where it went. When it cannot be moved, an invalid
    // File, and the file is left alone.
    juce::File moveAside();
    // The values read are of no use to the program: before the file is first written over, its
    // bytes are copied as moveAside names them, and when they cannot be, it is left alone.
    void keepBeforeWritingOver();
    // Where the file's bytes were kept; an invalid File while they were not.
    const juce::File& getKeptFile() const { return keptAs; }

    // From now on nothing is written over the file.
    void leaveFileAlone() { fileLeftAlone = true; }

    bool save();
    bool saveIfNeeded();
    bool needsToBeSaved() const;

private:
    void propertyChanged() override;
    void timerCallback() override;
    bool replaceFile(const juce::MemoryBlock& bytes);

    const juce::File file;
    const juce::PropertiesFile::Options options;
    juce::MemoryBlock stored;
    juce::File keptAs;
    bool refused = false;
    bool valuesTaken = false;
    bool mustKeepStored = false;
    bool fileLeftAlone = false;
    bool needsWriting = false;
};
