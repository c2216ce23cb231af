/*
 * Copies a mapping's stored values into the shared device tables. writeControls walks a range of
 * ids, skips controls absent from the map or failing controlValuesFit, and hands each remaining
 * one to a writer. The key bed goes to pianoRecord, pedals and wheels to pedalTable, and User
 * Defined controls to userDefinedTable. Type, channel and number go through
 * writeTypeChannelAndNumber. Because the tables persist between calls, a skipped control keeps
 * whatever bytes were already there.
 */
#include "core/ImageWriter.h"
#include "interp/SharedObjects.h"

#include "core/ControlIds.h"
#include "core/MappingKeys.h"
#include "core/MessageType.h"

namespace
{

struct Range
{
    // A reference to the key, not a copy.
    const juce::Identifier& key;
    int lowest;
    int highest;
};

bool fits(const juce::ValueTree& control, const Range& range)
{
    // A missing property passes. A control without a curve, for example, still fits.
    if (!control.hasProperty(range.key))
        return true;
    return inRange((int) control[range.key], range.lowest, range.highest);
}

// Rows of the ordinary controls that a User Defined load writes.
bool isWrittenUserDefinedControl(int id)
{
    return inRange(id, 1, 21) || equals(id, 23);
}

// Absent properties read as the empty control's: a note on channel 1, number 0.
void writeTypeChannelAndNumber(ControlRecord& row, const juce::ValueTree& control)
{
    const auto type = messageTypeCodeForIndex(MessageType(control[MappingKeys::type].toString()));
    const int channel = control.getProperty(MappingKeys::chan, 1);
    const int number = control[MappingKeys::value];

    // row[0] keeps its high half-byte and takes the type code in its low one. row[1] gets the type
    // code high and channel minus 1 low, so type 2 on channel 10 gives 0x29.
    row[0] = (juce::uint8)((row[0] & 0xF0) | type);
    row[1] = (juce::uint8)((type << 4) | ((channel - 1) & 0x0F));
    // The number needs no masking here: writeControls passes only controls whose number fits 0 to
    // 127.
    row[2] = (juce::uint8) number;
}

void writeKeyBed(const juce::ValueTree& control)
{
    const int channel = control.getProperty(MappingKeys::chan, 1);
    pianoRecord[3] = (juce::uint8)(int) control[MappingKeys::curve];
    // Channel minus 1 goes into the low half-byte and the high half-byte is kept; channel 16 gives
    // a low half-byte of 0x0F.
    pianoRecord[0] = (juce::uint8)((pianoRecord[0] & 0xF0) | ((channel - 1) & 0x0F));

    // Maps saved before the key bed was edited have no codes: the bytes keep theirs.
    if (control.hasProperty(MappingKeys::octave))
        pianoRecord[1] = (juce::uint8)(int) control[MappingKeys::octave];
    if (control.hasProperty(MappingKeys::transposition))
        pianoRecord[2] = (juce::uint8)(int) control[MappingKeys::transposition];
}

void writePedalOrWheel(int id, const juce::ValueTree& control)
{
    auto& row = pedalTable[(size_t) controlRowForId(id)];
    writeTypeChannelAndNumber(row, control);
    if (hasPedalPolarity(id) && control.hasProperty(MappingKeys::sustain))
        writeSustainPair(row, control[MappingKeys::sustain]);
}

void writeUserDefinedControl(int id, const juce::ValueTree& control)
{
    auto& row = userDefinedTable[(size_t) controlRowForId(id)];
    writeTypeChannelAndNumber(row, control);
    if (hasTurningDirection(id) && control.hasProperty(MappingKeys::clockwise))
        writeClockwisePair(row, control[MappingKeys::clockwise]);
}

template <typename Write>
void writeControls(const Mapping& map, int firstId, int lastId, Write write)
{
    // Both ends are included.
    for (int id = firstId; id <= lastId; ++id)
    {
        const auto control = map.getControlWithId(id);
        // getControlWithId returns an invalid tree when no child carries the id.
        if (control.isValid() && controlValuesFit(control))
            write(id, control);
    }
}

} // namespace

bool controlValuesFit(const juce::ValueTree& control)
{
    // clang-format off
    const Range ranges[] = {
        {MappingKeys::chan, 1, 16},
        {MappingKeys::value, 0, 127},
        {MappingKeys::curve, 0, 6},
        {MappingKeys::octave, 4, 16},
        {MappingKeys::transposition, 4, 16},
        {MappingKeys::sustain, 0, 1},
        {MappingKeys::clockwise, 0, 1},
    };
    // clang-format on

    return std::all_of(std::begin(ranges), std::end(ranges),
                       [&](const Range& range) { return fits(control, range); });
}

void writeSustainPair(ControlRecord& row, int polarity)
{
    // Any nonzero polarity counts as 1 and gives 127 then 0; polarity 0 gives 0 then 127.
    row[3] = polarity != 0 ? 127 : 0;
    row[4] = polarity != 0 ? 0 : 127;
}

void writeClockwisePair(ControlRecord& row, int direction)
{
    // Same layout as the sustain pair but with 64: direction 0 gives 0 then 64.
    row[3] = direction != 0 ? 64 : 0;
    row[4] = direction != 0 ? 0 : 64;
}

void writeKeyBedAndPedals(const Mapping& map)
{
    // The lambda sends the piano id to the key bed and every other id from keyBedId to
    // controlCount to the pedal table.
    writeControls(map, keyBedId, controlCount,
                  [](int id, const juce::ValueTree& control)
                  {
                      if (isPianoControl(id))
                          writeKeyBed(control);
                      else
                          writePedalOrWheel(id, control);
                  });
}

void writeUserDefinedControls(const Mapping& map)
{
    // Ids 1 to 23 are visited, but only those isWrittenUserDefinedControl accepts are written, so
    // 22 is passed over.
    writeControls(map, 1, 23,
                  [](int id, const juce::ValueTree& control)
                  {
                      if (isWrittenUserDefinedControl(id))
                          writeUserDefinedControl(id, control);
                  });
}
