#pragma once

#include <type_traits>

namespace juce
{
class String;
}

// The printf conversion (of the wide-character family, where %S takes narrow text and %s wide
// text) with which a debug alert would show a value of type T. Decided by the type itself, so the
// rule is the same on every compiler. The alerts are switched off in this program.
template <typename T> constexpr const char* debugFormatSpecifier(const T&)
{
    using Type = std::decay_t<T>;
    using Pointee = std::remove_const_t<std::remove_pointer_t<Type>>;
    constexpr bool isPointer = std::is_pointer_v<Type>;

    if constexpr ((isPointer &&
                   (std::is_same_v<Pointee, char> || std::is_same_v<Pointee, unsigned char>) ) ||
                  std::is_same_v<Type, juce::String>)
        return "%S";
    else if constexpr (isPointer && std::is_same_v<Pointee, wchar_t>)
        return "%s";
    else if constexpr (std::is_same_v<Type, char> || std::is_same_v<Type, unsigned char>)
        return "0x%02X";
    else if constexpr (std::is_same_v<Type, short> || std::is_same_v<Type, unsigned short> ||
                       std::is_same_v<Type, int> || std::is_same_v<Type, unsigned int>)
        return "%d";
    else if constexpr (std::is_same_v<Type, float> || std::is_same_v<Type, double>)
        return "%lf";
    else
        return "0x%X";
}
