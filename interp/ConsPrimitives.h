#pragma once

#include "interp/ConsCell.h"

// The cons-cell interpreter's primitives: stateless function objects. Each source file that
// includes this header gets its own constant instance of each (internal linkage).
// Reading a part a cell does not have gives nil (or 0, or null): car and cdr of anything but a
// pair, a number's value of anything but a number, and so on.

struct LispCons
{
    ConsCell* operator()(ConsCell* car, ConsCell* cdr) const;
};

struct LispCar
{
    ConsCell* operator()(ConsCell* pair) const;
};

struct LispCdr
{
    ConsCell* operator()(ConsCell* pair) const;
};

// Symbols are unique by name. The name is kept by pointer: it must outlive the process's use of
// the symbol.
struct LispIntern
{
    ConsCell* operator()(const char* name) const;
};

// 0 for nil.
struct LispTag
{
    std::int32_t operator()(const ConsCell* cell) const;
};

struct LispIsPair
{
    bool operator()(const ConsCell* cell) const;
};

struct LispIsSymbol
{
    bool operator()(const ConsCell* cell) const;
};

struct LispIsNumber
{
    bool operator()(const ConsCell* cell) const;
};

struct LispIsFunction
{
    bool operator()(const ConsCell* cell) const;
};

struct LispIsNull
{
    bool operator()(const ConsCell* cell) const;
};

struct LispFunctionAddress
{
    LispNativeAddress operator()(const ConsCell* function) const;
};

struct LispAssoc
{
    ConsCell* operator()(const ConsCell* key, ConsCell* list) const;
};

struct LispAcons
{
    ConsCell* operator()(ConsCell* key, ConsCell* value, ConsCell* list) const;
};

struct LispBindParameters
{
    ConsCell* operator()(ConsCell* parameters, ConsCell* values, ConsCell* list) const;
};

struct LispEvaluateBody
{
    ConsCell* operator()(ConsCell* body) const;
};

struct LispLookup
{
    ConsCell* operator()(const ConsCell* symbol) const;
};

// Calls the native function in the shape that the arity's magnitude names (0 to 3 arguments, or
// 16 for the whole list). Any other magnitude, or an address of another shape, gives the symbol
// NOTGOODFUNC without a call.
struct LispCallNative
{
    ConsCell* operator()(const LispNativeAddress& address, std::int32_t arity,
                         ConsCell* arguments) const;
};

struct LispBoolean
{
    ConsCell* operator()(bool value) const;
};

struct LispMakeNumber
{
    ConsCell* operator()(std::int32_t value) const;
};

struct LispMakeFunction
{
    ConsCell* operator()(std::int32_t arity, const LispNativeAddress& address) const;
};

struct LispNumberValue
{
    std::int32_t operator()(const ConsCell* number) const;
};

struct LispArity
{
    std::int32_t operator()(const ConsCell* function) const;
};

// Null for anything but a symbol.
struct LispSymbolName
{
    const char* operator()(const ConsCell* symbol) const;
};

static constexpr LispCons lispCons{};
static constexpr LispCar lispCar{};
static constexpr LispCdr lispCdr{};
static constexpr LispIntern lispIntern{};
static constexpr LispTag lispTag{};
static constexpr LispIsPair lispIsPair{};
static constexpr LispIsSymbol lispIsSymbol{};
static constexpr LispIsNumber lispIsNumber{};
static constexpr LispIsFunction lispIsFunction{};
static constexpr LispIsNull lispIsNull{};
static constexpr LispFunctionAddress lispFunctionAddress{};
static constexpr LispAssoc lispAssoc{};
static constexpr LispAcons lispAcons{};
static constexpr LispBindParameters lispBindParameters{};
static constexpr LispEvaluateBody lispEvaluateBody{};
static constexpr LispLookup lispLookup{};
static constexpr LispCallNative lispCallNative{};
static constexpr LispBoolean lispBoolean{};
static constexpr LispMakeNumber lispMakeNumber{};
static constexpr LispMakeFunction lispMakeFunction{};
static constexpr LispNumberValue lispNumberValue{};
static constexpr LispArity lispArity{};
static constexpr LispSymbolName lispSymbolName{};
