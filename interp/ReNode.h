#pragma once

#include <cstdint>

// Node kinds beside the character classes, whose kind is their letter: 'd', 's', 'w' and the
// negated 'D', 'S', 'W'.
enum ReKind : std::int32_t
{
    ReAlternation = 255,
    ReStar = 256,
    RePlus = 257,
    ReOptional = 258,
    ReAny = 259,
    ReLiteral = 260
};

// One node of a compiled pattern. A sequence is a chain through link[0]. link[1] is an
// alternation's second branch or a quantifier's body.
struct ReNode
{
    std::int32_t kind;
    char ch;          // a literal's character
    std::uint8_t bol; // matches only at the start of the subject
    std::uint8_t eol; // matches only where it starts on the subject's last character
    ReNode* link[2];
};
