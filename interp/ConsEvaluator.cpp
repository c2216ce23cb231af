#include "interp/ConsEvaluator.h"

#include "interp/ConsPrimitives.h"

#include <vector>

ConsCell* lispEval(ConsCell* expression)
{
    if (lispIsNumber(expression))
        return expression;
    if (lispIsSymbol(expression))
        return lispLookup(expression);
    if (!lispIsPair(expression))
        return nullptr;
    return lispApply(lispEval(lispCar(expression)), lispCdr(expression));
}

ConsCell* lispApply(ConsCell* function, ConsCell* arguments)
{
    if (lispIsFunction(function))
    {
        const LispNativeAddress address = lispFunctionAddress(function);
        if (std::holds_alternative<std::monostate>(address))
            return lispIntern("APPLY:NOPTR-IN-CFUNC");
        const std::int32_t arity = lispArity(function);
        if (arity > 0)
            arguments = lispEvaluateArguments(arguments);
        return lispCallNative(address, arity, arguments);
    }

    if (lispIsNull(function))
        return lispIntern("EVAL:NO-SUCH-LAM");

    if (lispIsPair(function))
    {
        ConsCell* const parameters = lispCar(lispCdr(function));
        ConsCell* const body = lispCdr(lispCdr(function));
        ConsCell* const values = lispEvaluateArguments(arguments);
        ConsCell* const saved = lispEnvironmentList;
        lispEnvironmentList = lispBindParameters(parameters, values, saved);
        ConsCell* const result = lispEvaluateBody(body);
        lispEnvironmentList = saved;
        return result;
    }

    return lispCons(lispIntern("EVAL:ERROR"), lispCons(function, arguments));
}

ConsCell* lispEvaluateArguments(ConsCell* forms)
{
    std::vector<ConsCell*> pending;
    for (; lispIsPair(forms); forms = lispCdr(forms))
        pending.push_back(lispCar(forms));

    // Built from the back, so the last form is evaluated first, as a recursion on the cdr would.
    ConsCell* values = nullptr;
    for (auto form = pending.rbegin(); form != pending.rend(); ++form)
        values = lispCons(lispEval(*form), values);
    return values;
}

ConsCell* lispEqual(ConsCell* a, ConsCell* b)
{
    for (;;)
    {
        if (a == b)
            return lispBoolean(true);
        if (lispTag(a) != lispTag(b))
            return nullptr;
        if (lispIsNumber(a))
            return lispBoolean(lispNumberValue(a) == lispNumberValue(b));
        if (!lispIsPair(a) || lispIsNull(lispEqual(lispCar(a), lispCar(b))))
            return nullptr;
        a = lispCdr(a);
        b = lispCdr(b);
    }
}
