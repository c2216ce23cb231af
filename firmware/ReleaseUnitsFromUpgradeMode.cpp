/*
 * Sends the reset packet to every accepted upgrade-mode output so the units leave upgrade mode.
 * All ports are opened by their index in one reading of the system's output list. Each then gets
 * the start marker and the reset packet, one byte per message, with the message loop kept running
 * between messages.
 */
#include "firmware/ReleaseUnitsFromUpgradeMode.h"
#include "interp/SharedObjects.h"

#include "core/HalfByteTransport.h"
#include "firmware/PortNameRules.h"
#include "firmware/UpgradePackets.h"
#include "firmware/WaitWithMessageLoop.h"
#include "platform/MidiPorts.h"

#include <memory>
#include <vector>

namespace quorvale
{

namespace
{

constexpr int messagePauseMs = 1;
constexpr int settleMs = 50;

void sendResetSequence(nerrow::MidiOutputPort& output)
{
    output.sendMessageNow(makeStartMarker());
    waitWithMessageLoop(messagePauseMs);

    // Each packet byte goes out as its own half-byte message, followed by the pause.
    for (const auto byte : makeResetPacket())
    {
        output.sendMessageNow(makeHalfByteMessage(byte));
        waitWithMessageLoop(messagePauseMs);
    }
}

} // namespace

void releaseUnitsFromUpgradeMode()
{
    auto& ports = nerrow::midiPorts();
    const auto names = ports.getOutputNames();

    // All are opened before the first unit is reset: a unit that leaves changes the positions of
    // the ports listed after it.
    std::vector<std::unique_ptr<nerrow::MidiOutputPort>> outputs;
    for (int index = 0; index < names.size(); ++index)
        if (isAcceptedUpgradePort(names[index]))
            if (auto output = ports.openOutput(index))
                outputs.push_back(std::move(output));

    for (auto& output : outputs)
    {
        sendResetSequence(*output);
        // Closes the port once its sequence is sent, before the next unit is reset.
        output.reset();
    }

    waitWithMessageLoop(settleMs);
}

} // namespace quorvale
