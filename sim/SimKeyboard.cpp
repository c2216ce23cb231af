/*
 * Simulates a keyboard that parses mapping transfers sent to its output port, one message at a
 * time, with a stage machine guarded by a mutex. receive moves the stage from idle through header,
 * data and the two closing markers. A wrong message ends the transfer through fail, and the end
 * marker ends it through finish; both number the transfer and move it into the bounded finished
 * deque. The getters copy out what is kept, so tests can read it from another thread while sends
 * arrive.
 */
#include "sim/SimKeyboard.h"

#include "platform/Clock.h"

namespace nerrow::sim
{

namespace
{

constexpr juce::uint8 startMarker[] = {0xEF, 0x7F, 0x7F};
constexpr juce::uint8 endMarker[] = {0x9E, 0x7F, 0x7F};
constexpr int headerLength = 9;
// Start marker, header, the image, start marker, end marker.
constexpr size_t messagesPerTransfer = 2 + SimKeyboard::imageLength + 2;

bool hasBytes(const juce::MidiMessage& message, const juce::uint8 (&bytes)[3])
{
    // Only an exact three-byte message matches; a longer message that starts with these bytes does
    // not.
    return message.getRawDataSize() == 3 && std::equal(bytes, bytes + 3, message.getRawData());
}

juce::String hexOf(const juce::MidiMessage& message)
{
    return juce::String::toHexString(message.getRawData(), message.getRawDataSize()).toUpperCase();
}

// Empty when the header is well formed: F0 1D 03, two 7-bit code bytes, 00, mode 1 to 11, 7F F7.
juce::String checkHeader(const juce::MidiMessage& message)
{
    const auto* bytes = message.getRawData();
    if (message.getRawDataSize() != headerLength)
        return "a header of " + juce::String(headerLength) + " bytes";
    if (bytes[0] != 0xF0 || bytes[1] != 0x1D || bytes[2] != 0x03 || bytes[5] != 0x00 ||
        bytes[7] != 0x7F || bytes[8] != 0xF7)
        return "a header F0 1D 03 hi lo 00 mode 7F F7";
    if (bytes[3] > 0x7F || bytes[4] > 0x7F)
        return "a header with a 7-bit product code";
    if (bytes[6] < 1 || bytes[6] > 11)
        return "a header with a mode byte 1 to 11";
    return {};
}

bool isHalfByteMessage(const juce::MidiMessage& message)
{
    const auto* bytes = message.getRawData();
    return message.getRawDataSize() == 3 && bytes[0] == 0x9F && bytes[1] <= 0x0F &&
           bytes[2] <= 0x0F;
}

} // namespace

SimKeyboard::SimKeyboard(SimMidiBackend& backendToUse, const juce::String& portName)
    : backend(backendToUse)
{
    outputPort = backend.addOutputPort(portName, this);
    inputPort = backend.addInputPort(portName);
}

SimKeyboard::~SimKeyboard()
{
    backend.removePort(outputPort);
    backend.removePort(inputPort);
}

void SimKeyboard::receive(int, const juce::MidiMessage& message)
{
    // The time is read before the lock is taken, so a reader holding the lock does not shift it.
    const auto now = nerrow::clock().nowMs();
    std::lock_guard<std::mutex> lock(mutex);

    if (stage == Stage::idle)
    {
        if (!hasBytes(message, startMarker))
        {
            // Anything outside a transfer, an end marker or data included, is only counted here
            // and not stored.
            ++strayMessages;
            return;
        }
        current = Transfer();
        // One allocation each for a well-formed transfer: a long session of them must not
        // fragment the heap.
        current.times.reserve(messagesPerTransfer);
        current.messages.reserve(messagesPerTransfer);
        current.image.reserve(imageLength);
    }

    // Every message of a transfer is stored before it is checked, so a failing message is the last
    // one in messages and fail can number it by the count.
    current.times.push_back(now);
    current.messages.push_back(message);

    switch (stage)
    {
    case Stage::idle:
        stage = Stage::header;
        return;

    case Stage::header:
        if (const auto problem = checkHeader(message); problem.isNotEmpty())
            return fail(current, message, problem);
        // The two 7-bit bytes form the code: hi 0x01 and lo 0x02 give 1 * 128 + 2 = 130.
        current.productCode = message.getRawData()[3] * 128 + message.getRawData()[4];
        current.modeByte = message.getRawData()[6];
        stage = Stage::data;
        return;

    case Stage::data:
        if (!isHalfByteMessage(message))
            return fail(current, message,
                        "a half-byte Note On on channel 16 (byte " +
                            juce::String((int) current.image.size() + 1) + " of " +
                            juce::String(imageLength) + ")");
        // Each Note On carries one nibble in its note and one in its velocity: 9F 0A 05 gives the
        // byte 0xA5.
        current.image.push_back(
            (juce::uint8)((message.getRawData()[1] << 4) | message.getRawData()[2]));
        // Only after the 142nd data byte may the closing start marker come; one that comes earlier
        // fails above as not a half-byte message.
        if ((int) current.image.size() == imageLength)
            stage = Stage::closingMarker;
        return;

    case Stage::closingMarker:
        if (!hasBytes(message, startMarker))
            return fail(current, message, "the closing start marker EF 7F 7F");
        stage = Stage::endMarker;
        return;

    case Stage::endMarker:
        if (!hasBytes(message, endMarker))
            return fail(current, message, "the end marker 9E 7F 7F");
        current.complete = true;
        finish();
        return;
    }
}

void SimKeyboard::fail(Transfer& transfer, const juce::MidiMessage& message,
                       const juce::String& expected)
{
    // The message number counts from 1 and includes the start marker, so a bad header reads as
    // message 2.
    transfer.error = "message " + juce::String((int) transfer.messages.size()) + ": expected " +
                     expected + ", got " + hexOf(message);
    finish();
}

void SimKeyboard::finish()
{
    // Numbers keep growing after old transfers are dropped, so getTransfersAfter can use the last
    // number a caller saw; with 16 kept, the 17th finish drops number 1.
    current.number = ++finishedCount;
    finished.push_back(std::move(current));
    if ((int) finished.size() > keptTransfers)
        finished.pop_front();
    current = Transfer();
    stage = Stage::idle;
}

std::vector<SimKeyboard::Transfer> SimKeyboard::getTransfers()
{
    return getTransfersAfter(0);
}

std::vector<SimKeyboard::Transfer> SimKeyboard::getTransfersAfter(int number)
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Transfer> transfers;
    for (const auto& transfer : finished)
        if (transfer.number > number)
            transfers.push_back(transfer);
    if (stage != Stage::idle)
    {
        // The transfer under way is returned as a copy with number 0 and an incomplete error; its
        // stored state keeps no error.
        transfers.push_back(current);
        transfers.back().error =
            "incomplete: " + juce::String((int) current.messages.size()) + " messages of 146";
    }
    return transfers;
}

int SimKeyboard::getFinishedTransferCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return finishedCount;
}

int SimKeyboard::getStrayMessageCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return strayMessages;
}

} // namespace nerrow::sim
