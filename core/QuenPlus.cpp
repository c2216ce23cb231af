#include "core/QuenPlus.h"
#include "interp/SharedObjects.h"

#include "core/ImageWriter.h"
#include "core/MappingKeys.h"
#include "core/PresetTables.h"
#include "core/QuenPlusImpl.h"
#include "platform/OutsideXml.h"

#include <atomic>
#include <optional>

// Like JUCE's singleton holder that is never recreated, without its assertions: the default
// maps built during construction ask for the instance and are meant to get null.
struct QuenPlus::SingletonHolder
{
    juce::CriticalSection lock;
    std::atomic<QuenPlus*> instance{nullptr};
    bool createdOnce = false;
};

QuenPlus::SingletonHolder QuenPlus::singletonHolder;

namespace
{

const char* const couldNotLoad = "Could not load mapping data";

// A map that lookups find: a "map" root with "controls", a "mode" naming one of the modes and
// controls whose values fit the device bytes.
bool isLoadableMap(const Mapping& map)
{
    if (!map.hasType(MappingKeys::map) || !map.hasProperty(MappingKeys::mode))
        return false;
    if (!dawModeNames().contains(map[MappingKeys::mode].toString().trim()))
        return false;

    const auto controls = map.getChildWithName(MappingKeys::controls);
    if (!controls.isValid())
        return false;

    return std::all_of(controls.begin(), controls.end(), controlValuesFit);
}

// The mode's factory map, built without leaving the device tables changed: building it restores
// them, and a load keeps what they hold for other modes.
Mapping factoryMapOf(DawMode mode)
{
    const PresetTablesSnapshot tables;
    return Mapping(mode);
}

// Gives each control the map lacks the mode's factory control, in id order, so that every
// control stays editable and is saved whole.
void addMissingControls(Mapping& map)
{
    auto controls = map.getChildWithName(MappingKeys::controls);
    std::optional<Mapping> factory;

    for (int id = 1; id <= map.getNumControls(); ++id)
    {
        if (map.getControlWithId(id).isValid())
            continue;
        if (!factory)
            factory = factoryMapOf(map.getMode());
        const auto index = juce::jmin(id - 1, controls.getNumChildren());
        controls.addChild(factory->getControlWithId(id).createCopy(), index, nullptr);
    }
}

} // namespace

QuenPlus::QuenPlus() : impl(std::make_unique<Impl>()) {}

QuenPlus::~QuenPlus()
{
    impl->saveSettings();
    // The settings object closes the properties file last, which writes it.
    impl.reset();
    clearSingletonInstance();
}

QuenPlus* QuenPlus::getInstance()
{
    if (auto* instance = singletonHolder.instance.load())
        return instance;

    const juce::ScopedLock lock(singletonHolder.lock);

    if (auto* instance = singletonHolder.instance.load())
        return instance;

    // Set before constructing, so requests during construction get null too.
    if (singletonHolder.createdOnce)
        return nullptr;
    singletonHolder.createdOnce = true;

    auto* created = new QuenPlus();
    singletonHolder.instance.store(created);
    return created;
}

void QuenPlus::deleteInstance()
{
    const juce::ScopedLock lock(singletonHolder.lock);
    delete singletonHolder.instance.exchange(nullptr);
}

void QuenPlus::clearSingletonInstance()
{
    auto* expected = this;
    singletonHolder.instance.compare_exchange_strong(expected, nullptr);
}

Mapping QuenPlus::getCurrentMapping()
{
    return Mapping(impl->currentMap);
}

DawMode QuenPlus::getCurrentMode()
{
    return Mapping(impl->currentMap).getMode();
}

void QuenPlus::setCurrentMode(DawMode mode)
{
    impl->setCurrentMode(mode);
}

int QuenPlus::getPid()
{
    return impl->pid;
}

void QuenPlus::setPid(int pid)
{
    impl->setPid(pid);
}

void QuenPlus::setOutputDeviceName(const juce::String& name)
{
    impl->outputDeviceName = name;
}

void QuenPlus::loadSettings()
{
    impl->loadSettings();
}

void QuenPlus::saveSettings()
{
    impl->saveSettings();
}

juce::Result QuenPlus::loadMapping(const juce::File& file)
{
    const auto xml = nerrow::parseOutsideXmlFile(file);
    if (xml == nullptr)
        return juce::Result::fail(couldNotLoad);

    // Checked whole before anything changes: a tree no lookup finds, or values that do not fit
    // the device bytes, would replace a stored map and reach the settings at exit.
    Mapping loaded(juce::ValueTree::fromXml(*xml));
    if (!isLoadableMap(loaded))
        return juce::Result::fail(couldNotLoad);

    const auto mode = loaded.getMode();
    addMissingControls(loaded);
    loaded.setProperty(MappingKeys::mode, mode.toString(), nullptr);

    auto& modes = impl->modes;
    const auto index = modes.indexOf(impl->getMappingForMode(mode));
    if (index >= 0)
        modes.removeChild(index, nullptr);
    modes.addChild(loaded, index, nullptr);

    impl->setCurrentMode(mode);
    setPid(modes["pid"]);

    writeKeyBedAndPedals(loaded);
    if (isUserDefinedMode(mode))
        writeUserDefinedControls(loaded);

    return juce::Result::ok();
}

juce::Result QuenPlus::saveMapping(const juce::File& file)
{
    const auto xml = impl->currentMap.createXml();
    if (xml == nullptr)
        return juce::Result::fail("Could not save current mapping to disk");

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    if (!xml->writeTo(file, format))
        return juce::Result::fail("Failed to write mapping file");

    return juce::Result::ok();
}

juce::Result QuenPlus::sendMapping()
{
    return impl->sendMapping();
}
