#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace nerrow::test
{

// The text a person reads on a component: a button's or a label's; other components answer by
// their name.
inline bool showsText(juce::Component& component, const juce::String& text)
{
    if (auto* button = dynamic_cast<juce::Button*>(&component))
        if (button->getButtonText() == text)
            return true;
    if (auto* label = dynamic_cast<juce::Label*>(&component))
        if (label->getText() == text)
            return true;
    return component.getName() == text;
}

// The first descendant of the type for which the condition holds, depth-first in child order,
// or nullptr.
template <typename Type, typename Condition>
Type* findChildWhere(juce::Component& parent, const Condition& condition)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*>(child); typed != nullptr && condition(*typed))
            return typed;
        if (auto* inner = findChildWhere<Type>(*child, condition))
            return inner;
    }
    return nullptr;
}

// The first descendant of the type that shows the text (any of the type when the text is
// empty), or nullptr.
template <typename Type = juce::Component>
Type* findChild(juce::Component& parent, const juce::String& text = {})
{
    return findChildWhere<Type>(parent, [&text](Type& child)
                                { return text.isEmpty() || showsText(child, text); });
}

// As findChildWhere, for a child the test cannot go on without.
template <typename Type, typename Condition>
Type& childWhere(juce::Component& parent, const Condition& condition, const char* what)
{
    if (auto* found = findChildWhere<Type>(parent, condition))
        return *found;
    throw std::logic_error(std::string("no ") + what);
}

// As findChild, for a child the test cannot go on without.
template <typename Type> Type& childOf(juce::Component& parent, const juce::String& text = {})
{
    if (auto* found = findChild<Type>(parent, text))
        return *found;
    throw std::logic_error("no child showing \"" + text.toStdString() + "\"");
}

// The direct children of a component that are of a type, in child order.
template <typename Type> juce::Array<Type*> childrenOfType(juce::Component& parent)
{
    juce::Array<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*>(child))
            found.add(typed);
    return found;
}

} // namespace nerrow::test
