/*
 * Translates between a type's index, its name and its status-nibble code through parallel tables
 * whose order must follow the enum: note, cc, program, pitch.
 */
#include "core/MessageType.h"
#include "interp/SharedObjects.h"

namespace
{

constexpr int messageTypeCodes[messageTypeCount] = {StatusNibble::note, StatusNibble::controlChange,
                                                    StatusNibble::programChange,
                                                    StatusNibble::pitchBend};

} // namespace

const juce::StringArray& messageTypeNames()
{
    static const juce::StringArray names{"note", "cc", "program", "pitch"};
    return names;
}

const juce::StringArray& messageTypeDisplayNames()
{
    static const juce::StringArray names{"Note", "CC", "Program", "Pitch Bend"};
    return names;
}

MessageType::MessageType(const juce::String& name)
{
    const auto found = messageTypeNames().indexOf(name);
    // An unknown name falls back to note rather than failing.
    index = found >= 0 ? found : note;
}

juce::String MessageType::toString() const
{
    return messageTypeNames()[index];
}

// Code 11 gives index 1; a code such as 10 gives -1, which messageTypeNameForCode passes on as an
// out-of-range index, and that yields the empty string.
int messageTypeIndexForCode(int code)
{
    for (int i = 0; i < messageTypeCount; ++i)
        if (messageTypeCodes[i] == code)
            return i;
    return -1;
}

int messageTypeCodeForIndex(int index)
{
    return juce::isPositiveAndBelow(index, messageTypeCount) ? messageTypeCodes[index] : 0;
}

juce::String messageTypeNameForCode(int code)
{
    return messageTypeNames()[messageTypeIndexForCode(code)];
}
