/*
 * Converts a ControlKind to its name and back. A name's position in controlKindNames is the kind's
 * value, so toString is a plain lookup by index.
 */
#include "core/ControlKind.h"
#include "interp/SharedObjects.h"

const juce::StringArray& controlKindNames()
{
    static const juce::StringArray names{"piano", "pedal-and-wheel", "button", "jog-wheel",
                                         "fader"};
    return names;
}

ControlKind::ControlKind(const juce::String& name)
{
    // Tested in this order; the first equal name wins.
    static const std::pair<const char*, int> kinds[] = {{"button", button},
                                                        {"pedal-and-wheel", pedalAndWheel},
                                                        {"jog-wheel", jogWheel},
                                                        {"fader", fader},
                                                        {"piano", piano}};

    // If nothing matches, value keeps its default, button.
    for (const auto& kind : kinds)
    {
        if (name == kind.first)
        {
            value = kind.second;
            return;
        }
    }
}

juce::String ControlKind::toString() const
{
    // Works because the names list follows the enum order: piano 0 to fader 4.
    return controlKindNames()[value];
}
