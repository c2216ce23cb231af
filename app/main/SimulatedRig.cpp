/*
 * Runs the simulated devices for the simulated build and keeps a running log of them. The
 * constructor first settles where things live: the log file, the settings folder (which becomes
 * the settings override) and, when set, the firmware server address. It then creates both
 * simulated devices on the backend, writes a fresh log header and starts the timer. On each tick,
 * writeNewEntries appends only what is new: keyboard transfers and upgradeable messages, tracked
 * through the counters kept in the members. The destructor stops the timer, writes a last batch,
 * and removes the devices before it clears the override.
 */
#include "app/main/SimulatedRig.h"

#include "firmware/FirmwareServer.h"
#include "platform/Clock.h"
#include "platform/SettingsLocation.h"

namespace
{

// Entries reach the file at most this long after they happen, except for the final batch the
// destructor writes.
constexpr int logIntervalMs = 200;

// An unset or empty variable gives the fallback; a relative value resolves against the working
// directory, an absolute one stands as is. For NERROW_SIM_LOG the result is the log file itself,
// not a folder.
juce::File folderFromEnvironment(const char* variable, const juce::File& fallback)
{
    const auto value = juce::SystemStats::getEnvironmentVariable(variable, {});
    return value.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile(value)
                              : fallback;
}

juce::File defaultFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("NerrowSim");
}

// Space-separated byte pairs, e.g. the bytes 0xF0, 0x7E give "f0 7e".
juce::String hexBytes(const juce::uint8* data, size_t size)
{
    return juce::String::toHexString(data, (int) size);
}

// Three decimals, e.g. 1234.5 gives "1234.500".
juce::String timeText(double timeMs)
{
    return juce::String(timeMs, 3);
}

} // namespace

SimulatedRig::SimulatedRig()
    : logFile(folderFromEnvironment("NERROW_SIM_LOG", defaultFolder().getChildFile("devices.log")))
{
    const auto settingsFolder =
        folderFromEnvironment("NERROW_SIM_SETTINGS", defaultFolder().getChildFile("settings"));
    // The folder is created before the override points at it, so settings can be written there
    // from the start.
    settingsFolder.createDirectory();
    nerrow::setSettingsFolderOverride(settingsFolder);

    const auto firmwareServer =
        juce::SystemStats::getEnvironmentVariable("NERROW_SIM_FIRMWARE_SERVER", {});
    if (firmwareServer.isNotEmpty())
        quorvale::setFirmwareServerBaseUrl(firmwareServer);

    // The backend members are declared earlier, so the devices attach to a backend that is already
    // installed.
    keyboard = std::make_unique<nerrow::sim::SimKeyboard>(backend, keyboardPortName);
    upgradeable = std::make_unique<nerrow::sim::SimUpgradeableDevice>(backend, upgradeablePortName);

    logFile.getParentDirectory().createDirectory();
    const auto now = timeText(nerrow::clock().nowMs());
    // replaceWithText starts the log anew on each start instead of appending to an older run.
    logFile.replaceWithText("# NerrowSim device log: clock time in ms, device, what happened\n" +
                            now + " keyboard ports \"" + keyboardPortName + "\"\n" + now +
                            " upgradeable ports \"" + upgradeablePortName + "\"\n");
    // The timer starts last, once the devices and the log file both exist.
    startTimer(logIntervalMs);
}

SimulatedRig::~SimulatedRig()
{
    // Stopping the timer first keeps a tick from running during teardown; the final call picks up
    // whatever came after the last tick.
    stopTimer();
    writeNewEntries();
    // The devices go while the backend members, destroyed after this body, still exist.
    upgradeable.reset();
    keyboard.reset();
    nerrow::setSettingsFolderOverride({});
}

void SimulatedRig::timerCallback()
{
    writeNewEntries();
}

void SimulatedRig::writeNewEntries()
{
    juce::String text;

    for (const auto& transfer : keyboard->getTransfersAfter(keyboardTransfersLogged))
    {
        // Transfers numbered 0 are skipped and do not move the counter.
        if (transfer.number == 0)
            continue;
        const double end = transfer.times.empty() ? nerrow::clock().nowMs() : transfer.times.back();
        // The keyboard keeps only its latest transfers.
        if (transfer.number > keyboardTransfersLogged + 1)
            text << timeText(end) << " keyboard transfers " << (keyboardTransfersLogged + 1)
                 << " to " << (transfer.number - 1) << " not logged\n";
        keyboardTransfersLogged = transfer.number;

        // Messages pair with times only up to the shorter of the two lists.
        for (size_t i = 0; i < transfer.messages.size() && i < transfer.times.size(); ++i)
            text << timeText(transfer.times[i]) << " keyboard received "
                 << hexBytes(transfer.messages[i].getRawData(),
                             (size_t) transfer.messages[i].getRawDataSize())
                 << "\n";
        if (transfer.error.isEmpty())
            text << timeText(end) << " keyboard image product " << transfer.productCode << " mode "
                 << transfer.modeByte << " bytes "
                 << hexBytes(transfer.image.data(), transfer.image.size()) << "\n";
        else
            text << timeText(end) << " keyboard transfer failed: " << transfer.error << "\n";
    }

    const auto received = upgradeable->getReceived();
    // The index continues from the last call, so each received message is written once.
    for (; upgradeMessagesLogged < received.size(); ++upgradeMessagesLogged)
    {
        const auto& entry = received[upgradeMessagesLogged];
        text << timeText(entry.timeMs) << " upgradeable received "
             << hexBytes(entry.message.getRawData(), (size_t) entry.message.getRawDataSize())
             << "\n";
    }
    const bool reset = upgradeable->wasReset();
    // The image and protocol errors are written only when wasReset turns true. Because the flag
    // follows wasReset on every tick, a later reset after a clear is logged again.
    if (reset && !upgradeResetLogged)
    {
        const auto image = upgradeable->getImage();
        text << timeText(nerrow::clock().nowMs()) << " upgradeable image " << (int) image.size()
             << " bytes " << hexBytes(image.data(), image.size()) << "\n";
        for (const auto& error : upgradeable->getProtocolErrors())
            text << timeText(nerrow::clock().nowMs()) << " upgradeable protocol error: " << error
                 << "\n";
    }
    upgradeResetLogged = reset;

    // Ticks with nothing new leave the file untouched.
    if (text.isNotEmpty())
        logFile.appendText(text, false, false, "\n");
}
