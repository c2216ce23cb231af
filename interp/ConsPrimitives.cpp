/*
 * Implements the cons-cell primitives. Constructors allocate into stores that are never freed, and
 * accessors accept any cell or nil. The symbol list and the environment list defined here are the
 * interpreter's shared state. Interning searches and extends lispSymbolList, while lookup, binding
 * and body evaluation work on lispEnvironmentList through association-list helpers. Native calls
 * dispatch on the magnitude of the arity and on the variant alternative the address holds.
 */
#include "interp/ConsPrimitives.h"

#include "interp/ConsEvaluator.h"

#include <cstring>
#include <deque>

// Both lists start empty; interning and lambda application grow them.
ConsCell* lispSymbolList = nullptr;
ConsCell* lispEnvironmentList = nullptr;

namespace
{

// Cells are never freed. They live in stores that stay reachable for the whole process, so leak
// checkers see them as held, and pairs and symbols take no room for a function's address.
template <typename Cell> Cell* allocateCell(const Cell& cell)
{
    // A deque keeps every element at its address as more are appended, so returned cell pointers
    // stay valid; each cell type gets its own store.
    static auto* const store = new std::deque<Cell>();
    return &store->emplace_back(cell);
}

ConsWord cellWord(ConsCell* cell)
{
    ConsWord word;
    word.cell = cell;
    return word;
}

ConsWord textWord(const char* text)
{
    ConsWord word;
    word.text = text;
    return word;
}

ConsWord numberWord(std::int32_t number)
{
    ConsWord word;
    word.number = number;
    return word;
}

ConsCell* makeCell(std::int32_t tag, ConsWord first, ConsWord second)
{
    return allocateCell(ConsCell{tag, first, second});
}

bool hasTag(const ConsCell* cell, ConsTag tag)
{
    return cell != nullptr && cell->tag == tag;
}

// Any non-nil cell would do; a number outside the symbol list keeps interning unaffected.
ConsCell lispTrue{ConsNumber, numberWord(1), cellWord(nullptr)};

} // namespace

ConsCell* LispCons::operator()(ConsCell* car, ConsCell* cdr) const
{
    return makeCell(ConsPair, cellWord(car), cellWord(cdr));
}

ConsCell* LispCar::operator()(ConsCell* pair) const
{
    // Any non-pair, including nil, symbols and numbers, gives nil.
    return hasTag(pair, ConsPair) ? pair->first.cell : nullptr;
}

ConsCell* LispCdr::operator()(ConsCell* pair) const
{
    return hasTag(pair, ConsPair) ? pair->second.cell : nullptr;
}

ConsCell* LispIntern::operator()(const char* name) const
{
    // The search is linear and compares string contents, so a name passed in another buffer finds
    // the existing symbol.
    for (ConsCell* symbol = lispSymbolList; symbol != nullptr; symbol = symbol->second.cell)
        if (std::strcmp(symbol->first.text, name) == 0)
            return symbol;

    // A new symbol goes at the front and links to the old list, and only the name's pointer is
    // stored. For example, interning A and then B leaves B before A.
    lispSymbolList = makeCell(ConsSymbol, textWord(name), cellWord(lispSymbolList));
    return lispSymbolList;
}

std::int32_t LispTag::operator()(const ConsCell* cell) const
{
    return cell != nullptr ? cell->tag : 0;
}

bool LispIsPair::operator()(const ConsCell* cell) const
{
    return hasTag(cell, ConsPair);
}

bool LispIsSymbol::operator()(const ConsCell* cell) const
{
    return hasTag(cell, ConsSymbol);
}

bool LispIsNumber::operator()(const ConsCell* cell) const
{
    return hasTag(cell, ConsNumber);
}

bool LispIsFunction::operator()(const ConsCell* cell) const
{
    return hasTag(cell, ConsFunction);
}

bool LispIsNull::operator()(const ConsCell* cell) const
{
    return cell == nullptr;
}

LispNativeAddress LispFunctionAddress::operator()(const ConsCell* function) const
{
    // The downcast below relies on function-tagged cells having been built as ConsFunctionCell by
    // LispMakeFunction; anything else yields the empty alternative.
    if (!hasTag(function, ConsFunction))
        return {};
    return static_cast<const ConsFunctionCell*>(function)->address;
}

ConsCell* LispAssoc::operator()(const ConsCell* key, ConsCell* list) const
{
    // Keys compare by identity, which for interned symbols is name equality; the first, newest,
    // matching entry wins.
    for (; lispIsPair(list); list = lispCdr(list))
        if (lispCar(lispCar(list)) == key)
            return lispCar(list);
    return nullptr;
}

ConsCell* LispAcons::operator()(ConsCell* key, ConsCell* value, ConsCell* list) const
{
    return lispCons(lispCons(key, value), list);
}

ConsCell* LispBindParameters::operator()(ConsCell* parameters, ConsCell* values,
                                         ConsCell* list) const
{
    // Each parameter is pushed in order, so the last one ends up frontmost and, for a repeated
    // name, shadows the earlier one. Missing values become nil through car of nil, and surplus
    // values are ignored. For example, (x y) with (1 2) gives ((y . 2) (x . 1) . list).
    for (; lispIsPair(parameters); parameters = lispCdr(parameters), values = lispCdr(values))
        list = lispAcons(lispCar(parameters), lispCar(values), list);
    return list;
}

ConsCell* LispEvaluateBody::operator()(ConsCell* body) const
{
    ConsCell* result = nullptr;
    // An empty body gives nil; otherwise the value is that of the last form, and each form is
    // evaluated through lispEval in the current bindings.
    for (; lispIsPair(body); body = lispCdr(body))
        result = lispEval(lispCar(body));
    return result;
}

ConsCell* LispLookup::operator()(const ConsCell* symbol) const
{
    ConsCell* binding = lispAssoc(symbol, lispEnvironmentList);
    // An unbound symbol gives nil, the same as a symbol bound to nil.
    return lispIsPair(binding) ? lispCdr(binding) : binding;
}

ConsCell* LispCallNative::operator()(const LispNativeAddress& address, std::int32_t arity,
                                     ConsCell* arguments) const
{
    // Widened to 64 bits so that negating the most negative 32-bit arity cannot overflow; for
    // example, arity -2 gives shape 2.
    const std::int64_t shape = arity > 0 ? std::int64_t{arity} : -std::int64_t{arity};
    // Reading past the list's end gives nil, so a call with too few arguments passes nil for the
    // rest.
    ConsCell* const a0 = lispCar(arguments);
    ConsCell* const a1 = lispCar(lispCdr(arguments));
    ConsCell* const a2 = lispCar(lispCdr(lispCdr(arguments)));

    if (shape == 0)
        if (const auto* native = std::get_if<LispNative0>(&address))
            return (*native)();
    if (shape == 1)
        if (const auto* native = std::get_if<LispNative1>(&address))
            return (*native)(a0);
    if (shape == 2)
        if (const auto* native = std::get_if<LispNative2>(&address))
            return (*native)(a0, a1);
    if (shape == 3)
        if (const auto* native = std::get_if<LispNative3>(&address))
            return (*native)(a0, a1, a2);
    // Shape 16 passes the whole argument list to a one-reference native.
    if (shape == 16)
        if (const auto* native = std::get_if<LispNative1>(&address))
            return (*native)(arguments);
    return lispIntern("NOTGOODFUNC");
}

ConsCell* LispBoolean::operator()(bool value) const
{
    // Every true result is the same static cell, a number cell with value 1.
    return value ? &lispTrue : nullptr;
}

ConsCell* LispMakeNumber::operator()(std::int32_t value) const
{
    // Each call makes a fresh cell, so equal numbers are not the same reference; lispEqual
    // compares their values.
    return makeCell(ConsNumber, numberWord(value), cellWord(nullptr));
}

ConsCell* LispMakeFunction::operator()(std::int32_t arity, const LispNativeAddress& address) const
{
    // Kept in the ConsFunctionCell store, which has room for the address.
    return allocateCell(
        ConsFunctionCell{{ConsFunction, numberWord(arity), cellWord(nullptr)}, address});
}

std::int32_t LispNumberValue::operator()(const ConsCell* number) const
{
    return hasTag(number, ConsNumber) ? number->first.number : 0;
}

std::int32_t LispArity::operator()(const ConsCell* function) const
{
    return hasTag(function, ConsFunction) ? function->first.number : 0;
}

const char* LispSymbolName::operator()(const ConsCell* symbol) const
{
    return hasTag(symbol, ConsSymbol) ? symbol->first.text : nullptr;
}
