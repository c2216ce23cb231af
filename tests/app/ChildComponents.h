#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The direct children of a component that are of a type, in child order.
template <typename Type> juce::Array<Type*> childrenOfType(juce::Component& parent)
{
    juce::Array<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*>(child))
            found.add(typed);
    return found;
}
