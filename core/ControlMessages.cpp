/*
 * Appends the bytes that describe one control to a MIDI buffer, each byte as its own half-byte
 * message. In HUI mode two bytes come from huiTable, chosen by the control's value. Every other
 * mode takes five bytes from that mode's presetTables row for the control's id.
 */
#include "core/ControlMessages.h"
#include "interp/SharedObjects.h"

#include "core/HalfByteTransport.h"
#include "core/MappingKeys.h"
#include "core/PresetTables.h"

namespace
{

constexpr int mcpBytesPerControl = 5;
constexpr int huiBytesPerControl = 2;

template <typename Record>
void appendBytes(juce::MidiBuffer& buffer, const Record& record, int count)
{
    // Every event is placed at time 0, and they follow in the order they are added.
    for (int i = 0; i < count; ++i)
        buffer.addEvent(makeHalfByteMessage(record[(size_t) i]), 0);
}

} // namespace

void appendControlMessages(juce::MidiBuffer& buffer, DawMode mode, const juce::ValueTree& control)
{
    if (mode.isHui())
        appendHuiMessagesForControl(buffer, control);
    else
        appendMcpMessagesForControl(buffer, mode, control);
}

void appendMcpMessagesForControl(juce::MidiBuffer& buffer, DawMode mode,
                                 const juce::ValueTree& control)
{
    const int id = control[MappingKeys::id];
    appendBytes(buffer, presetTables[mode][controlRowForId(id)], mcpBytesPerControl);
}

void appendHuiMessagesForControl(juce::MidiBuffer& buffer, const juce::ValueTree& control)
{
    const int item = control[MappingKeys::value];
    // A value outside 0 to huiTableEntryCount - 1 adds nothing, so the control sends no bytes.
    if (juce::isPositiveAndBelow(item, huiTableEntryCount))
        appendBytes(buffer, huiTable[(size_t) item], huiBytesPerControl);
}
