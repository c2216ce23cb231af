#include "interp/LispPrimitives.h"

#include "interp/LispEnvironment.h"
#include "interp/LispInterpreter.h"
#include "interp/SharedObjects.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace
{

using Arguments = std::vector<LispCell>;

constexpr std::int64_t smallest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();

// The argument at the index, or nil when the call passed fewer.
const LispCell& argument(const Arguments& arguments, std::size_t index)
{
    return index < arguments.size() ? arguments[index] : nilCell;
}

// Reads a number's text as atoi does (leading white space, a sign, the digits up to the first
// non-digit, 0 without digits), clamped to the 32-bit range instead of overflowing.
std::int32_t readNumber(const LispCell& cell)
{
    const char* s = cell.text.c_str();
    while (std::isspace(static_cast<unsigned char>(*s)) != 0)
        ++s;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;

    std::int64_t magnitude = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (magnitude <= largest + 1)
            magnitude = magnitude * 10 + (*s - '0');

    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(value < smallest  ? smallest
                                     : value > largest ? largest
                                                       : value);
}

LispCell makeNumber(std::int32_t value)
{
    return LispCell(LispCellType::Number, numberToText(value));
}

const LispCell& makeTruth(bool value)
{
    return value ? trueCell : falseCell;
}

// Sums, differences and products wrap around in 32 bits.
std::int32_t wrap(std::uint32_t value)
{
    return static_cast<std::int32_t>(value);
}

std::int32_t add(std::int32_t a, std::int32_t b)
{
    return wrap(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t subtract(std::int32_t a, std::int32_t b)
{
    return wrap(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t multiply(std::int32_t a, std::int32_t b)
{
    return wrap(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Truncates toward zero. Division by zero gives 0, and the one quotient that does not fit
// (the smallest number divided by -1) wraps to the smallest number, as the other operations do.
std::int32_t divide(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return wrap(0u - static_cast<std::uint32_t>(a));
    return a / b;
}

template <std::int32_t (*operation)(std::int32_t, std::int32_t)>
LispCell foldNumbers(const Arguments& arguments)
{
    std::int32_t result = readNumber(argument(arguments, 0));
    for (std::size_t i = 1; i < arguments.size(); ++i)
        result = operation(result, readNumber(arguments[i]));
    return makeNumber(result);
}

// The first argument against each further one, not neighbouring pairs.
template <bool (*holds)(std::int32_t, std::int32_t)>
LispCell compareWithFirst(const Arguments& arguments)
{
    const std::int32_t first = readNumber(argument(arguments, 0));
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (!holds(first, readNumber(arguments[i])))
            return falseCell;
    return trueCell;
}

bool greater(std::int32_t a, std::int32_t b)
{
    return a > b;
}

bool less(std::int32_t a, std::int32_t b)
{
    return a < b;
}

bool lessOrEqual(std::int32_t a, std::int32_t b)
{
    return a <= b;
}

LispCell primitiveAppend(const Arguments& arguments)
{
    LispCell result(LispCellType::List);
    result.list = argument(arguments, 0).list;
    const std::vector<LispCell>& tail = argument(arguments, 1).list;
    result.list.insert(result.list.end(), tail.begin(), tail.end());
    return result;
}

LispCell primitiveHead(const Arguments& arguments)
{
    const std::vector<LispCell>& list = argument(arguments, 0).list;
    return list.empty() ? nilCell : list.front();
}

LispCell primitiveTail(const Arguments& arguments)
{
    const LispCell& a0 = argument(arguments, 0);
    if (a0.list.size() < 2)
        return nilCell;
    LispCell result = a0;
    result.list.erase(result.list.begin());
    return result;
}

// Values nest no deeper than read text may, so that copying, destroying and printing them stays
// well inside the stack. Ends the interpreter when a list made around the element would nest
// deeper.
void checkElementNesting(const LispCell& element)
{
    // Cells still to look into, each with how deep it nests inside the list made around it.
    std::vector<std::pair<const LispCell*, int>> pending{{&element, 2}};
    while (!pending.empty())
    {
        const auto [cell, depth] = pending.back();
        pending.pop_back();
        if (cell->type != LispCellType::List && cell->list.empty())
            continue;
        if (depth > lispReadingLimit)
            endInterpreter(lispTooDeep);
        for (const LispCell& inner : cell->list)
            pending.emplace_back(&inner, depth + 1);
    }
}

LispCell primitiveCons(const Arguments& arguments)
{
    checkElementNesting(argument(arguments, 0));
    LispCell result(LispCellType::List);
    result.list.push_back(argument(arguments, 0));
    const std::vector<LispCell>& tail = argument(arguments, 1).list;
    result.list.insert(result.list.end(), tail.begin(), tail.end());
    return result;
}

LispCell primitiveLength(const Arguments& arguments)
{
    return makeNumber(static_cast<std::int32_t>(argument(arguments, 0).list.size()));
}

LispCell primitiveList(const Arguments& arguments)
{
    for (const LispCell& element : arguments)
        checkElementNesting(element);
    LispCell result(LispCellType::List);
    result.list = arguments;
    return result;
}

LispCell primitiveIsNull(const Arguments& arguments)
{
    return makeTruth(argument(arguments, 0).list.empty());
}

LispCell primitiveAdd(const Arguments& arguments)
{
    return foldNumbers<add>(arguments);
}

LispCell primitiveSubtract(const Arguments& arguments)
{
    return foldNumbers<subtract>(arguments);
}

LispCell primitiveMultiply(const Arguments& arguments)
{
    std::int32_t result = 1;
    for (const LispCell& factor : arguments)
        result = multiply(result, readNumber(factor));
    return makeNumber(result);
}

LispCell primitiveDivide(const Arguments& arguments)
{
    return foldNumbers<divide>(arguments);
}

LispCell primitiveGreater(const Arguments& arguments)
{
    return compareWithFirst<greater>(arguments);
}

LispCell primitiveLess(const Arguments& arguments)
{
    return compareWithFirst<less>(arguments);
}

LispCell primitiveLessOrEqual(const Arguments& arguments)
{
    return compareWithFirst<lessOrEqual>(arguments);
}

struct GlobalName
{
    const char* name;
    LispProcedure procedure;
};

// The global procedures, in the order they are bound.
const GlobalName globalProcedures[] = {
    {"append", primitiveAppend}, {"car", primitiveHead},       {"cdr", primitiveTail},
    {"cons", primitiveCons},     {"length", primitiveLength},  {"list", primitiveList},
    {"null?", primitiveIsNull},  {"+", primitiveAdd},          {"-", primitiveSubtract},
    {"*", primitiveMultiply},    {"/", primitiveDivide},       {">", primitiveGreater},
    {"<", primitiveLess},        {"<=", primitiveLessOrEqual},
};

} // namespace

void installPrimitives(LispEnvironment& env)
{
    env["nil"] = nilCell;
    env["#f"] = falseCell;
    env["#t"] = trueCell;
    for (const GlobalName& global : globalProcedures)
        env[global.name] = LispCell(global.procedure);
}
