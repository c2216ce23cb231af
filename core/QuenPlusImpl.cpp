/*
 * Keeps each mode's map as a child of one modes tree, which also carries the current mode's name
 * and the product id, so saving that tree under one settings key stores all of it. The constructor
 * builds the default maps. loadSettings may replace the whole tree with the stored one, then adds
 * missing maps, re-points currentMap and writes the device tables, in that order. sendMapping
 * streams the current map's image to the named output as single MIDI messages, with short pauses.
 */
#include "core/QuenPlusImpl.h"
#include "interp/SharedObjects.h"

#include "core/HalfByteTransport.h"
#include "core/ImageWriter.h"
#include "core/MappingKeys.h"
#include "core/MappingTransfer.h"
#include "platform/Clock.h"
#include "platform/OutsideXml.h"

#include <iostream>

namespace
{

const juce::Identifier currentKey{"current"};
const juce::Identifier pidKey{"pid"};
const char* const settingsKey = "modes";

// After every second counted message the transfer sleeps 1 ms.
constexpr int pausesEvery = 2;

} // namespace

QuenPlus::Impl::Impl() : modes(MappingKeys::modes)
{
    createDefaultModes();
}

void QuenPlus::Impl::createDefaultModes()
{
    // This guard keeps maps that already exist.
    if (modes.getNumChildren() > 0)
        return;

    for (int mode = 0; mode < dawModeCount; ++mode)
        modes.appendChild(makeDefaultMapping(mode), nullptr);

    // This runs after all the maps exist, so currentMap is bound to the Cubase child rather than
    // an invalid tree.
    setCurrentMode(DawMode::cubase);
}

juce::ValueTree QuenPlus::Impl::makeDefaultMapping(DawMode mode)
{
    return Mapping(mode);
}

juce::ValueTree QuenPlus::Impl::getMappingForMode(DawMode mode)
{
    // The match is on the stored text, so a map whose "mode" is written another way is not found.
    return modes.getChildWithProperty(MappingKeys::mode, mode.toString());
}

void QuenPlus::Impl::setCurrentMode(DawMode mode)
{
    currentMode = mode;
    // currentMap shares the child, so edits made through it change the stored map. The "current"
    // property lets the choice be saved with the tree.
    currentMap = getMappingForMode(mode);
    modes.setProperty(currentKey, mode.toString(), nullptr);
}

void QuenPlus::Impl::setPid(int newPid)
{
    pid = newPid;
    // The id is kept on the tree as well, so saveSettings stores it.
    modes.setProperty(pidKey, newPid, nullptr);
}

juce::ValueTree QuenPlus::Impl::readStoredModes(juce::PropertySet& properties)
{
    const auto xml = nerrow::parseOutsideXml(properties.getValue(settingsKey));
    if (xml == nullptr)
        return {};
    auto stored = juce::ValueTree::fromXml(*xml);
    // A tree with another root type counts as unreadable, and the defaults stay in place.
    return stored.hasType(MappingKeys::modes) ? stored : juce::ValueTree();
}

void QuenPlus::Impl::loadSettings()
{
    // Before the file is opened for this run, which may write it at once: a file the program
    // cannot read still holds the user's mappings for someone who can.
    const auto unreadable = settings.keepUnreadableFiles(
        [](juce::PropertySet& stored)
        { return !stored.containsKey(settingsKey) || readStoredModes(stored).isValid(); });
    // Each refused file is reported by its fate: read but to be copied before being overwritten,
    // moved aside under a new name, or left untouched.
    for (const auto& file : unreadable)
    {
        if (file.wasRead)
            std::cerr << "The settings in " << file.file.getFullPathName()
                      << " could not be read; the default mappings are used, and the file is "
                         "kept beside it before it is written over.\n";
        else if (file.keptAs != juce::File())
            std::cerr << "The settings could not be read; the file is kept as "
                      << file.keptAs.getFullPathName() << " and the default mappings are used.\n";
        else
            std::cerr << "The settings in " << file.file.getFullPathName()
                      << " could not be read and are left as they are; the default mappings "
                         "are used.\n";
    }

    auto stored = readStoredModes(*settings.getCommonSettings(true));
    if (!stored.isValid())
        return;

    modes = stored;
    // Building the missing maps restores the device tables, so it comes before the stored
    // values are written into them.
    addMissingMaps();
    setCurrentMode(DawMode(modes[currentKey].toString()));
    setPid(modes[pidKey]);
    writeStoredMapsToTables();
}

void QuenPlus::Impl::addMissingMaps()
{
    for (int mode = 0; mode < dawModeCount; ++mode)
    {
        if (getMappingForMode(mode).isValid())
            continue;

        // After the map of the mode before, which exists by now.
        const auto index = mode == 0 ? 0 : modes.indexOf(getMappingForMode(mode - 1)) + 1;
        // For example, with stored maps for modes 0, 1 and 3, mode 2 goes in at index 2, just
        // after mode 1.
        modes.addChild(makeDefaultMapping(mode), index, nullptr);
    }
}

void QuenPlus::Impl::writeStoredMapsToTables()
{
    writeKeyBedAndPedals(Mapping(currentMap));
    // The user-defined controls come from that mode's map whatever mode is current.
    writeUserDefinedControls(Mapping(getMappingForMode(DawMode::userDefined)));
}

void QuenPlus::Impl::saveSettings()
{
    // If no XML can be made, nothing is written and the value saved earlier stays.
    if (const auto xml = modes.createXml())
        settings.getCommonSettings(true)->setValue(settingsKey, xml.get());
}

juce::Result QuenPlus::Impl::sendMapping()
{
    // The mode comes from the map itself, not from the currentMode field.
    const auto mode = Mapping(currentMap).getMode();

    // Each failure below returns before any message is sent.
    if (outputDeviceName.isEmpty())
        return juce::Result::fail("No device selected");

    auto& ports = nerrow::midiPorts();
    const auto index = ports.getOutputNames().indexOf(outputDeviceName);
    if (index < 0)
        return juce::Result::fail(outputDeviceName + ": device does not exist");

    auto output = ports.openOutput(index);
    if (output == nullptr)
        return juce::Result::fail(outputDeviceName + ": could not open device");

    auto& clock = nerrow::clock();
    int pauseCounter = 0;
    // For an image of 5 bytes, pauses follow the 2nd and 4th byte and the closing marker; the end
    // message leaves the counter at 1.
    const auto count = [&]
    {
        if (++pauseCounter == pausesEvery)
        {
            clock.sleep(1);
            pauseCounter = 0;
        }
    };

    output->sendMessageNow(makeStartMarker());
    output->sendMessageNow(makeMappingHeaderSysEx(toSysExProductId(pid), mode));
    // There is a 2 ms pause between the header and the first image byte.
    clock.sleep(2);

    juce::MidiBuffer buffer;
    for (const auto byte : makeMappingImage())
    {
        // Each buffer holds one message and is cleared after sending, so bytes go out one block at
        // a time in order.
        buffer.addEvent(makeHalfByteMessage(byte), 0);
        sendBuffer(*output, buffer);
        buffer.clear();
        count();
    }

    output->sendMessageNow(makeStartMarker());
    count();
    output->sendMessageNow(makeMappingEndMessage());
    count();

    output.reset();
    return juce::Result::ok();
}

void QuenPlus::Impl::sendBuffer(nerrow::MidiOutputPort& output, const juce::MidiBuffer& buffer)
{
    output.sendBlockOfMessagesNow(buffer);
}
