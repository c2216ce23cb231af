#pragma once

#include <cstdint>
#include <variant>

struct ConsCell;

// The call shapes of a native function: none to three cell references. The one-reference shape
// also serves natives that take the whole argument list.
using LispNative0 = ConsCell* (*) ();
using LispNative1 = ConsCell* (*) (ConsCell*);
using LispNative2 = ConsCell* (*) (ConsCell*, ConsCell*);
using LispNative3 = ConsCell* (*) (ConsCell*, ConsCell*, ConsCell*);

// A native function's address together with its shape, so that a call never goes through a
// function-pointer type other than the function's own. The empty alternative is the null address.
using LispNativeAddress =
    std::variant<std::monostate, LispNative0, LispNative1, LispNative2, LispNative3>;

enum ConsTag : std::int32_t
{
    ConsPair = 1,
    ConsSymbol = 2,
    ConsNumber = 3,
    ConsFunction = 4
};

// One data word: a cell reference (car, cdr, a symbol's next link), a symbol's name, or a number
// (a number's value, a native function's arity).
union ConsWord
{
    ConsCell* cell;
    const char* text;
    std::int32_t number;
};

// A tag followed by two data words. nil is the null reference; it has no tag of its own.
struct ConsCell
{
    std::int32_t tag;
    ConsWord first;
    ConsWord second;
};

// Native-function cells carry a third word, the function's address.
struct ConsFunctionCell : ConsCell
{
    LispNativeAddress address;
};

// Every interned symbol, newest first, chained through the symbols' second word.
extern ConsCell* lispSymbolList;

// The current bindings: a list of (symbol . value) pairs, newest first.
extern ConsCell* lispEnvironmentList;
