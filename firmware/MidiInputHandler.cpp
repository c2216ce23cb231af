/*
 * Drives a firmware upload over MIDI. uploadFirmware checks both ports and the image size, then
 * runs the connect, erase, data and reset phases in that order. Each phase sends half-byte
 * messages, pacing them on newer systems, then polls an atomic flag that handleIncomingMidiMessage
 * sets on the MIDI input thread. Polling waits with the message loop running. pollCounter is
 * shared: sendAndAwait zeroes it, but polls for successive data blocks do not, so their budget
 * carries over from block to block until it runs out.
 */
#include "firmware/MidiInputHandler.h"
#include "interp/SharedObjects.h"

#include "core/HalfByteTransport.h"
#include "firmware/WaitWithMessageLoop.h"
#include "firmware/WizardState.h"
#include "firmware/WizardTexts.h"

#include <algorithm>

namespace quorvale
{

namespace
{

// 150 polls of 33 ms give one await about 4.95 s before it gives up.
constexpr int pollIntervalMs = 33;
constexpr int pollLimit = 150;
constexpr int uploadStep = 4;
// From this operating-system level on the device needs a pause after every second message.
constexpr int pacedOsVersionLevel = 7;

} // namespace

MidiInputHandler::MidiInputHandler(UploadOwner& ownerToUse) : owner(ownerToUse) {}

MidiInputHandler::~MidiInputHandler()
{
    // The input first, so that no callback runs while the rest goes.
    input.reset();
    output.reset();
}

void MidiInputHandler::openPorts(const juce::String& portName)
{
    // closePorts does nothing when no input is open, so an output left from earlier needs its own
    // reset below.
    closePorts();
    // An output left open without its input must not stand in for this name's missing output.
    output.reset();

    auto& ports = nerrow::midiPorts();

    const auto inputs = ports.getInputNames();
    for (int index = 0; index < inputs.size(); ++index)
    {
        // The input matches ignoring case but the output needs an exact match, so a name differing
        // only in case opens the input alone and isOpen stays false.
        if (inputs[index].equalsIgnoreCase(portName))
        {
            input = ports.openInput(index, *this);
            break;
        }
    }

    const int outputIndex = ports.getOutputNames().indexOf(portName);
    if (outputIndex >= 0)
        output = ports.openOutput(outputIndex);

    // Started only once both lookups are done, so replies arrive only after output is settled.
    if (input != nullptr)
        input->start();
}

void MidiInputHandler::closePorts()
{
    if (input == nullptr)
        return;

    input->stop();
    input.reset();
    output.reset();
}

bool MidiInputHandler::isOpen() const
{
    return input != nullptr && output != nullptr;
}

void MidiInputHandler::loadFirmware(const juce::File& file)
{
    clearFirmware();
    firmwareFile = file;

    // The size decides before anything is read, so a huge file is never taken into memory.
    const auto size = file.getSize();
    // A 300-byte file, below 512, returns here with an empty image while firmwareFile still names
    // it.
    if (size < smallestImage || size > largestImage)
        return;

    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return;

    // The size is at most largestImage, under 2^21, so the int casts cannot overflow.
    std::vector<std::uint8_t> bytes((size_t) size);
    if (stream.read(bytes.data(), (int) size) != (int) size)
        return;

    image = std::move(bytes);
}

void MidiInputHandler::clearFirmware()
{
    image.clear();
    // Releases the buffer's capacity as well as its contents.
    image.shrink_to_fit();
}

void MidiInputHandler::clearReplyFlags()
{
    connectAcknowledged.store(false);
    eraseAcknowledged.store(false);
    blockAcknowledged.store(false);
    resetAcknowledged.store(false);
    deviceError.store(false);
}

int MidiInputHandler::getProductId() const
{
    return owner.getCurrentProductId();
}

juce::Result MidiInputHandler::uploadFirmware()
{
    if (input == nullptr)
        return juce::Result::fail(wizardText::noInputPort);
    if (output == nullptr)
        return juce::Result::fail(wizardText::noOutputPort);

    clearReplyFlags();
    const auto imageSize = image.size();
    if (imageSize < (size_t) smallestImage || imageSize > (size_t) largestImage)
        return juce::Result::fail(wizardText::imageOutOfRange);

    // Three steps for connect, erase and install, plus one per byte: a 1024-byte image gives 1027.
    const int total = (int) imageSize + 3;
    // Pacing counts from this upload's first message.
    paceCounter = 0;

    auto result = connectPhase(total);
    if (result.failed())
        return result;

    // The erase outcome is not checked here.
    erasePhase(total);
    result = dataPhase(total);
    if (result.failed())
        return result;

    return resetPhase();
}

juce::Result MidiInputHandler::connectPhase(int total)
{
    showPhase(0, total, wizardText::connecting);
    if (!sendAndAwait(makeConnectPacket(), connectAcknowledged))
    {
        clearReplyFlags();
        return juce::Result::fail(wizardText::cannotConnect);
    }
    return juce::Result::ok();
}

void MidiInputHandler::erasePhase(int total)
{
    waitWithMessageLoop(0);
    showPhase(1, total, wizardText::erasing);
    // Some devices never report the erase; the blocks show whether it worked.
    if (!sendAndAwait(makeErasePacket(eraseModeForProductId(getProductId())), eraseAcknowledged))
        clearReplyFlags();
}

juce::Result MidiInputHandler::dataPhase(int total)
{
    waitWithMessageLoop(0);
    showPhase(2, total, wizardText::installing);

    const auto imageSize = image.size();
    // Wraps to 0 after 256 blocks.
    std::uint8_t blockCounter = 0;
    for (size_t offset = 0; offset < imageSize; offset += firmwareBlockSize)
    {
        const auto packet =
            makeDataPacket(blockCounter++, image.data() + offset, imageSize - offset);
        // Cleared before sending, so the previous block's acknowledgement cannot satisfy this
        // block's wait.
        blockAcknowledged.store(false);
        for (const auto byte : packet)
            sendByte(byte);

        // A first poll may start with a count carried over from earlier blocks; if it times out it
        // zeroes the count, so the second poll gets a full 150 polls.
        if (!pollUntil(blockAcknowledged) && !pollUntil(blockAcknowledged))
        {
            clearReplyFlags();
            return juce::Result::fail(wizardText::cannotWrite);
        }

        // Clamps the last, shorter block, so done ends exactly at imageSize.
        const auto done = std::min(offset + firmwareBlockSize, imageSize);
        owner.setUploadProgress(uploadStep, (int) done, total);
    }
    return juce::Result::ok();
}

juce::Result MidiInputHandler::resetPhase()
{
    waitWithMessageLoop(0);
    owner.setProgressText(wizardText::resetting);
    resetAcknowledged.store(false);
    // A device error ends the wait early as well as an acknowledgement.
    sendAndAwait(makeResetPacket(), resetAcknowledged, &deviceError);

    // Read before clearReplyFlags wipes them.
    const bool acknowledged = resetAcknowledged.load();
    const bool failed = deviceError.load();
    clearReplyFlags();
    // The device only reports an error here when the new image did not take.
    if (!acknowledged && failed)
        return juce::Result::fail(wizardText::powerCycleNeeded);

    waitWithMessageLoop(0);
    return juce::Result::ok();
}

void MidiInputHandler::showPhase(int done, int total, const juce::String& text)
{
    owner.setUploadProgress(uploadStep, done, total);
    owner.setProgressText(text);
}

bool MidiInputHandler::sendAndAwait(const ControlPacket& packet, const std::atomic<bool>& flag,
                                    const std::atomic<bool>* orFlag)
{
    sendControlPacket(packet);
    pollCounter = 0;
    return pollUntil(flag, orFlag);
}

void MidiInputHandler::handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& message)
{
    // Only stores to atomics, which the polling thread reads.
    switch (decodeDeviceReply(message))
    {
    case DeviceReply::connected:
        connectAcknowledged.store(true);
        break;
    case DeviceReply::erased:
        eraseAcknowledged.store(true);
        break;
    case DeviceReply::blockWritten:
        blockAcknowledged.store(true);
        break;
    case DeviceReply::resetDone:
        resetAcknowledged.store(true);
        break;
    case DeviceReply::error:
        deviceError.store(true);
        break;
    case DeviceReply::none:
        break;
    }
}

void MidiInputHandler::sendStartMarker()
{
    // Needs an open output.
    output->sendMessageNow(makeStartMarker());
    paceMessages();
}

void MidiInputHandler::sendByte(std::uint8_t byte)
{
    output->sendMessageNow(makeHalfByteMessage(byte));
    paceMessages();
}

void MidiInputHandler::sendControlPacket(const ControlPacket& packet)
{
    sendStartMarker();
    for (const auto byte : packet)
        sendByte(byte);
}

void MidiInputHandler::paceMessages()
{
    // With the counter at 0, the first message returns here, and the second resets it and may
    // wait.
    if (++paceCounter < 2)
        return;

    paceCounter = 0;
    if (osVersionLevel >= pacedOsVersionLevel)
        waitWithMessageLoop(1);
}

bool MidiInputHandler::pollUntil(const std::atomic<bool>& flag, const std::atomic<bool>* orFlag)
{
    // Either flag ends the wait, but only flag decides the result, so an error alone returns
    // false.
    while (!flag.load() && (orFlag == nullptr || !orFlag->load()))
    {
        waitWithMessageLoop(pollIntervalMs);
        // The count is zeroed on timeout, so the next poll starts with a full budget.
        if (++pollCounter >= pollLimit)
        {
            pollCounter = 0;
            break;
        }
    }
    return flag.load();
}

} // namespace quorvale
