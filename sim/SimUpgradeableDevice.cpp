/*
 * Simulates a device that switches between normal ports and upgrade ports and takes in an image as
 * packets while in upgrade mode. receive records each message under mutex and passes it either to
 * the normal-mode handler, which watches for the enter message, or to the upgrade-mode handler,
 * which rebuilds nibble-coded packets and hands them to handlePacket. Replies and port changes go
 * through the backend's scheduler, and delayed actions run under the same mutex only while the
 * shared life flag says the device still exists. Faults set by tests choose which replies are
 * sent, delayed, doubled or left out, and every protocol error is kept as text.
 */
#include "sim/SimUpgradeableDevice.h"

#include "platform/Clock.h"

#include <numeric>

namespace nerrow::sim
{

namespace
{

constexpr int headerSize = 14;
constexpr std::uint8_t packetHeader[headerSize] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
                                                   0x55, 0x55, 0x55, 0x1D, 0x03, 0x00, 0x49};
constexpr size_t controlPacketSize = 17;
constexpr size_t dataPacketSize = 530;
constexpr size_t blockSize = 512;
constexpr size_t blockOffset = 17;

constexpr std::uint8_t connectCommand = 0x7F;
constexpr std::uint8_t eraseCommand = 0x00;
constexpr std::uint8_t dataCommand = 0x01;
constexpr std::uint8_t resetCommand = 0x02;

bool isStartMarker(const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    return message.getRawDataSize() == 3 && raw[0] == 0xEF && raw[1] == 0x7F && raw[2] == 0x7F;
}

bool isHalfByteMessage(const juce::MidiMessage& message)
{
    const auto* raw = message.getRawData();
    return message.getRawDataSize() == 3 && raw[0] == 0x9F && raw[1] <= 0x0F && raw[2] <= 0x0F;
}

// F0 1D 03 code code 00 7F (7F|7E) F7, or F0 1D 03 code code 55 7F F7.
bool isEnterUpgradeMessage(const juce::MidiMessage& message)
{
    if (!message.isSysEx())
        return false;

    // getSysExData leaves out F0 and F7: F0 1D 03 hi lo 55 7F F7 gives six bytes, with 55 and 7F
    // at 4 and 5.
    const auto* data = message.getSysExData();
    const auto size = message.getSysExDataSize();
    if (size < 6 || data[0] != 0x1D || data[1] != 0x03)
        return false;
    if (size == 6)
        return data[4] == 0x55 && data[5] == 0x7F;
    return size == 7 && data[4] == 0x00 && data[5] == 0x7F && (data[6] == 0x7F || data[6] == 0x7E);
}

std::uint8_t checksumOf(const std::vector<std::uint8_t>& packet)
{
    // Sums every byte except the last, which is the checksum itself, and keeps the low 8 bits: a
    // sum of 0x1234 gives 0x34.
    return (std::uint8_t) std::accumulate(packet.begin(), packet.end() - 1, 0u);
}

} // namespace

// Delegates, with the product name in the first two fields of Settings.
SimUpgradeableDevice::SimUpgradeableDevice(SimMidiBackend& backendToUse,
                                           const juce::String& productName)
    : SimUpgradeableDevice(backendToUse, Settings{productName, productName})
{
}

SimUpgradeableDevice::SimUpgradeableDevice(SimMidiBackend& backendToUse,
                                           const Settings& settingsToUse)
    : backend(backendToUse), settings(settingsToUse)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (settings.startInUpgradeMode)
    {
        upgradeMode = true;
        showUpgradePorts();
    }
    else
    {
        showNormalPorts();
    }
}

SimUpgradeableDevice::~SimUpgradeableDevice()
{
    // Clearing alive under life's mutex waits for a delayed action that is already running and
    // stops any that start afterwards; the lock order, life and then mutex, matches later.
    std::lock_guard<std::mutex> lifeLock(life->mutex);
    life->alive = false;
    std::lock_guard<std::mutex> lock(mutex);
    removePorts();
}

void SimUpgradeableDevice::setFaults(const Faults& newFaults)
{
    std::lock_guard<std::mutex> lock(mutex);
    faults = newFaults;
}

SimUpgradeableDevice::Faults SimUpgradeableDevice::getFaults()
{
    std::lock_guard<std::mutex> lock(mutex);
    return faults;
}

void SimUpgradeableDevice::enterUpgradeModeNow()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (upgradeMode)
        return;
    removePorts();
    showUpgradePorts();
    upgradeMode = true;
}

bool SimUpgradeableDevice::isInUpgradeMode()
{
    std::lock_guard<std::mutex> lock(mutex);
    return upgradeMode;
}

int SimUpgradeableDevice::getOutputPortId()
{
    std::lock_guard<std::mutex> lock(mutex);
    return outputPort;
}

std::vector<SimUpgradeableDevice::ReceivedMessage> SimUpgradeableDevice::getReceived()
{
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

std::vector<SimUpgradeableDevice::ReceivedMessage> SimUpgradeableDevice::getReceivedSinceConnect()
{
    std::lock_guard<std::mutex> lock(mutex);
    // connectStart is the index in received of the start marker before the last connect packet, 0
    // until one comes, so the result begins at that marker.
    return {received.begin() + (std::ptrdiff_t) connectStart, received.end()};
}

std::vector<SimUpgradeableDevice::ReceivedPacket> SimUpgradeableDevice::getPackets()
{
    std::lock_guard<std::mutex> lock(mutex);
    return packets;
}

std::vector<juce::MidiMessage> SimUpgradeableDevice::getEnterMessages()
{
    std::lock_guard<std::mutex> lock(mutex);
    return enterMessages;
}

std::vector<std::uint8_t> SimUpgradeableDevice::getImage()
{
    std::lock_guard<std::mutex> lock(mutex);
    return image;
}

int SimUpgradeableDevice::getBlocksWritten()
{
    std::lock_guard<std::mutex> lock(mutex);
    return blocksWritten;
}

bool SimUpgradeableDevice::wasErased()
{
    std::lock_guard<std::mutex> lock(mutex);
    return erased;
}

bool SimUpgradeableDevice::wasReset()
{
    std::lock_guard<std::mutex> lock(mutex);
    return reset;
}

juce::StringArray SimUpgradeableDevice::getProtocolErrors()
{
    std::lock_guard<std::mutex> lock(mutex);
    return protocolErrors;
}

void SimUpgradeableDevice::setExpectedImageSize(int size)
{
    std::lock_guard<std::mutex> lock(mutex);
    expectedImageSize = size;
}

void SimUpgradeableDevice::receive(int outputPortId, const juce::MidiMessage& message)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Every message is recorded with its time and port before either handler runs, so indices into
    // received such as lastStartMarker stay valid.
    received.push_back({nerrow::clock().nowMs(), outputPortId, message});

    if (upgradeMode)
        receiveInUpgradeMode(message);
    else
        receiveInNormalMode(message);
}

void SimUpgradeableDevice::receiveInNormalMode(const juce::MidiMessage& message)
{
    if (!isEnterUpgradeMessage(message))
        return;

    // The enter message is recorded even when a fault keeps the device from acting on it.
    enterMessages.push_back(message);
    if (faults.neverEntersUpgradeMode)
        return;

    // The device restarts into its boot loader: its ports go at once, the new ones come later.
    removePorts();
    // If enterUpgradeModeNow ran in the meantime, the delayed action finds upgradeMode already set
    // and adds no second set of ports.
    later(settings.enterDelayMs,
          [this]
          {
              if (upgradeMode)
                  return;
              showUpgradePorts();
              upgradeMode = true;
          });
}

void SimUpgradeableDevice::receiveInUpgradeMode(const juce::MidiMessage& message)
{
    if (isStartMarker(message))
    {
        // A start marker in mid-packet is reported and the partial bytes are dropped, but a new
        // packet still starts after it.
        if (!pending.empty())
            protocolError("start marker after " + juce::String((int) pending.size()) +
                          " bytes of a packet");
        pending.clear();
        pendingAfterMarker = true;
        lastStartMarker = received.size() - 1;
        return;
    }

    if (!isHalfByteMessage(message))
    {
        protocolError("unexpected message " +
                      juce::String::toHexString(message.getRawData(), message.getRawDataSize()));
        // Any other message is only reported; bytes already gathered stay pending.
        return;
    }

    const auto* raw = message.getRawData();
    const auto position = pending.size();
    const auto byte = (std::uint8_t)((raw[1] << 4) | raw[2]);

    // Each of the first 14 bytes must match packetHeader; a mismatch drops the packet and its
    // marker flag, so the next packet starts from scratch.
    if (position < (size_t) headerSize && byte != packetHeader[position])
    {
        protocolError("byte " + juce::String((int) position) + " of a packet header is " +
                      juce::String::toHexString(byte));
        pending.clear();
        pendingAfterMarker = false;
        return;
    }

    pending.push_back(byte);
    if (pending.size() <= 14)
        return;

    // Byte 14, the command, sets the length: 530 for data (14 header bytes, command, two counter
    // bytes, 512 block bytes, checksum), otherwise 17 (header, command, parameter, checksum).
    const auto size = pending[14] == dataCommand ? dataPacketSize : controlPacketSize;
    if (pending.size() < size)
        return;

    const auto packet = std::move(pending);
    const bool afterMarker = pendingAfterMarker;
    // pending is cleared after the move because a moved-from vector is only left in a valid but
    // unspecified state.
    pending.clear();
    pendingAfterMarker = false;
    handlePacket(packet, afterMarker);
}

void SimUpgradeableDevice::handlePacket(const std::vector<std::uint8_t>& packet,
                                        bool afterStartMarker)
{
    // Every complete packet is recorded, whether its checksum is right or not.
    packets.push_back({nerrow::clock().nowMs(), afterStartMarker, packet});

    if (checksumOf(packet) != packet.back())
    {
        protocolError("wrong checksum " + juce::String::toHexString(packet.back()) + " of a " +
                      juce::String((int) packet.size()) + "-byte packet");
        // A bad data packet gets the block-written code, and a bad control packet gets its own
        // command byte as the reply note.
        if (faults.badPacket == BadPacketReaction::errorReply)
            sendReply(packet[14] == dataCommand ? blockWrittenReply : packet[14], errorVelocity,
                      settings.replyDelayMs);
        // Under the acknowledge reaction the packet is handled as if its checksum were right.
        if (faults.badPacket != BadPacketReaction::acknowledge)
            return;
    }

    if (packet.size() == dataPacketSize)
    {
        // A misplaced or missing marker is only reported; the packet is still handled according to
        // its length.
        if (afterStartMarker)
            protocolError("start marker before a data packet");
        handleDataPacket(packet);
    }
    else
    {
        if (!afterStartMarker)
            protocolError("control packet without a start marker");
        handleControlPacket(packet);
    }
}

void SimUpgradeableDevice::handleControlPacket(const std::vector<std::uint8_t>& packet)
{
    const auto command = packet[14];
    const auto parameter = packet[15];

    if (command == connectCommand)
    {
        if (parameter != 0)
            protocolError("connect parameter " + juce::String::toHexString(parameter));
        // Connect starts a fresh session: the image, the block count and the erase and reset flags
        // go back to their initial values.
        connectStart = lastStartMarker;
        image.clear();
        blocksWritten = 0;
        erased = false;
        reset = false;
        answer(faults.connect, connectedReply);
    }
    else if (command == eraseCommand)
    {
        if (parameter != 0x70 && parameter != 0x71)
            protocolError("erase parameter " + juce::String::toHexString(parameter));
        image.clear();
        blocksWritten = 0;
        erased = true;
        answer(faults.erase, erasedReply);
    }
    else if (command == resetCommand)
    {
        if (parameter != 0)
            protocolError("reset parameter " + juce::String::toHexString(parameter));
        checkPadding();
        reset = true;
        answer(faults.reset, resetReply);

        if (faults.staysInUpgradeMode)
            return;
        const auto faultDelay = faults.reset.extraDelayMs;
        // The ports switch after the reset reply is due: with replyDelayMs 5, no extra delay and
        // leaveDelayMs 100, they switch at 105 ms.
        later(settings.replyDelayMs + faultDelay + settings.leaveDelayMs,
              [this]
              {
                  if (!upgradeMode)
                      return;
                  removePorts();
                  showNormalPorts();
                  upgradeMode = false;
              });
    }
    else
    {
        protocolError("unknown command " + juce::String::toHexString(command));
    }
}

void SimUpgradeableDevice::handleDataPacket(const std::vector<std::uint8_t>& packet)
{
    const int index = blocksWritten;

    // The counter holds the block index in its low 8 bits, followed by a 0 byte: block 300 must
    // carry 44 and 0.
    if (packet[15] != (std::uint8_t)(index & 0xFF) || packet[16] != 0)
    {
        protocolError("block " + juce::String(index) + " carries counter " +
                      juce::String((int) packet[15]) + " and " + juce::String((int) packet[16]));
        if (faults.badPacket == BadPacketReaction::errorReply)
            sendReply(blockWrittenReply, errorVelocity, settings.replyDelayMs);
        if (faults.badPacket != BadPacketReaction::acknowledge)
            return;
    }

    // Bytes 17 to 528 of the packet form the block, which is stored even when a fault makes the
    // device vanish right after.
    image.insert(image.end(), packet.begin() + blockOffset,
                 packet.begin() + (std::ptrdiff_t)(blockOffset + blockSize));
    ++blocksWritten;

    if (index == faults.vanishAfterBlock)
    {
        // The ports go without a reply for this block, which stays counted and stored.
        removePorts();
        return;
    }

    // Blocks before blockFaultsFrom are answered with default-constructed Replies.
    answer(index >= faults.blockFaultsFrom ? faults.block : Replies{}, blockWrittenReply);
}

void SimUpgradeableDevice::answer(const Replies& replies, int code)
{
    const auto delay = settings.replyDelayMs + replies.extraDelayMs;
    const int copies = faults.duplicateReplies ? 2 : 1;

    for (int copy = 0; copy < copies; ++copy)
    {
        if (faults.unrelatedTraffic)
        {
            const std::uint8_t shortReply[] = {0x9F, (std::uint8_t) code};
            // These are emitted with the same delay as the reply and before it, so they get
            // earlier sequence numbers and reach listeners first.
            backend.emit(inputPort, juce::MidiMessage::midiClock(), delay);
            backend.emit(inputPort, juce::MidiMessage(0x90, code, 0x7F), delay);
            backend.emit(inputPort, juce::MidiMessage(shortReply, 2), delay);
        }
        // Within one copy the error reply comes before the acknowledgement, which uses velocity 0.
        if (replies.error)
            sendReply(code, errorVelocity, delay);
        if (replies.acknowledge)
            sendReply(code, 0x00, delay);
    }
}

void SimUpgradeableDevice::sendReply(int code, int velocity, double delayMs)
{
    backend.emit(inputPort, juce::MidiMessage(0x9F, code, velocity), delayMs);
}

void SimUpgradeableDevice::checkPadding()
{
    // A negative expected size skips the check.
    if (expectedImageSize < 0)
        return;

    // Rounds up to whole blocks: an expected size of 1000 needs 2 blocks, so an image of 1024
    // bytes, with bytes 1000 to 1023 at 0xFF.
    const auto expectedBlocks = ((size_t) expectedImageSize + blockSize - 1) / blockSize;
    if (image.size() != expectedBlocks * blockSize)
    {
        protocolError(juce::String((int) (image.size() / blockSize)) + " blocks instead of " +
                      juce::String((int) expectedBlocks));
        return;
    }

    for (auto position = (size_t) expectedImageSize; position < image.size(); ++position)
    {
        if (image[position] != 0xFF)
        {
            protocolError("padding byte " + juce::String((int) position) + " is " +
                          juce::String::toHexString(image[position]));
            return;
        }
    }
}

void SimUpgradeableDevice::showNormalPorts()
{
    showPorts(settings.inputName, settings.outputName, settings.furtherOutputNames);
}

void SimUpgradeableDevice::showUpgradePorts()
{
    showPorts(settings.upgradeInputName, settings.upgradeOutputName,
              settings.furtherUpgradeOutputNames);
}

void SimUpgradeableDevice::showPorts(const juce::String& inputName, const juce::String& outputName,
                                     const juce::StringArray& furtherOutputNames)
{
    // An empty input name leaves inputPort at 0, which matches no port id, so removing it later
    // does nothing.
    inputPort = inputName.isEmpty() ? 0 : backend.addInputPort(inputName);
    outputPort = backend.addOutputPort(outputName, this);
    for (const auto& name : furtherOutputNames)
        furtherOutputPorts.push_back(backend.addOutputPort(name, this));
}

void SimUpgradeableDevice::removePorts()
{
    backend.removePort(outputPort);
    backend.removePort(inputPort);
    // inputPort and outputPort keep their old ids, which are never reused, so removing them again
    // does nothing.
    for (int port : furtherOutputPorts)
        backend.removePort(port);
    furtherOutputPorts.clear();
}

void SimUpgradeableDevice::protocolError(const juce::String& text)
{
    protocolErrors.add(text);
}

void SimUpgradeableDevice::later(double delayMs, std::function<void()> action)
{
    // life is copied into the action so the flag outlives the device, and this is touched only
    // after alive has been checked under life's mutex.
    backend.after(delayMs,
                  [life = life, this, action = std::move(action)]
                  {
                      std::lock_guard<std::mutex> lifeLock(life->mutex);
                      if (!life->alive)
                          return;
                      // The action runs under the device mutex, as receive and the getters do.
                      std::lock_guard<std::mutex> lock(mutex);
                      action();
                  });
}

} // namespace nerrow::sim
