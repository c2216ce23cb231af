/*
 * Evaluates cons-cell expressions. lispEval, lispApply and lispEvaluateArguments hand their work
 * to evalNested, applyNested and evaluateArgumentsNested, which call one another and run on the
 * large evaluation stack unless they are already there. A lambda call binds its parameters by
 * pushing pairs onto the global lispEnvironmentList and then restores the saved list, so the
 * bindings are visible to everything the body calls. evalDepth, shared by all three, caps the
 * nesting, and lispEqual compares structures with an explicit stack.
 */
#include "interp/ConsEvaluator.h"

#include "interp/ConsPrimitives.h"
#include "interp/LargeStack.h"

#include <tuple>
#include <utility>
#include <vector>

namespace
{

// Evaluations in progress, one inside another.
int evalDepth = 0;

// Runs the step on a thread with the large stack, unless it already runs there.
template <typename Step> ConsCell* onEvaluationStack(const Step& step)
{
    ConsCell* result = nullptr;
    // The result travels out through the captured reference; runDeepWork returns only after the
    // work has finished, on whichever thread ran it.
    runDeepWork(lispEvalLimit, [&] { result = step(); });
    return result;
}

ConsCell* applyNested(ConsCell* function, ConsCell* arguments);

ConsCell* evalNested(ConsCell* expression)
{
    if (lispIsNumber(expression))
        return expression;
    if (lispIsSymbol(expression))
        return lispLookup(expression);
    // Anything else, nil or a function cell, evaluates to nil.
    if (!lispIsPair(expression))
        return nullptr;
    // The check comes before the level is counted, so at most lispEvalLimit applications are in
    // progress; the next one gives the error symbol without evaluating its head.
    if (evalDepth >= lispEvalLimit)
        return lispIntern("EVAL:TOO-DEEP");

    ++evalDepth;
    // The head is evaluated first and applied to the unevaluated rest; the argument forms are
    // evaluated, if at all, inside applyNested.
    ConsCell* const result = applyNested(evalNested(lispCar(expression)), lispCdr(expression));
    --evalDepth;
    return result;
}

ConsCell* evaluateArgumentsNested(ConsCell* forms)
{
    std::vector<ConsCell*> pending;
    // Stops at the first non-pair, so an improper tail is dropped.
    for (; lispIsPair(forms); forms = lispCdr(forms))
        pending.push_back(lispCar(forms));

    // Built from the back, so the last form is evaluated first, as a recursion on the cdr would.
    ConsCell* values = nullptr;
    for (auto form = pending.rbegin(); form != pending.rend(); ++form)
        values = lispCons(evalNested(*form), values);
    return values;
}

ConsCell* applyNested(ConsCell* function, ConsCell* arguments)
{
    if (lispIsFunction(function))
    {
        const LispNativeAddress address = lispFunctionAddress(function);
        if (std::holds_alternative<std::monostate>(address))
            return lispIntern("APPLY:NOPTR-IN-CFUNC");
        const std::int32_t arity = lispArity(function);
        // A positive arity gets evaluated arguments, while zero or a negative arity gets the raw
        // forms; for example, arity -2 with forms (x y) receives the symbols x and y unevaluated.
        if (arity > 0)
            arguments = evaluateArgumentsNested(arguments);
        return lispCallNative(address, arity, arguments);
    }

    if (lispIsNull(function))
        return lispIntern("EVAL:NO-SUCH-LAM");

    if (lispIsPair(function))
    {
        // A lambda value is (head parameters body...); the head itself is not checked.
        ConsCell* const parameters = lispCar(lispCdr(function));
        ConsCell* const body = lispCdr(lispCdr(function));
        // Arguments are evaluated in the caller's bindings before the parameters are pushed.
        ConsCell* const values = evaluateArgumentsNested(arguments);
        ConsCell* const saved = lispEnvironmentList;
        lispEnvironmentList = lispBindParameters(parameters, values, saved);
        ConsCell* const result = lispEvaluateBody(body);
        // Restoring the saved list takes the parameters out of sight once the body has ended.
        lispEnvironmentList = saved;
        return result;
    }

    // Anything else in function position comes back as the list (EVAL:ERROR function . arguments).
    return lispCons(lispIntern("EVAL:ERROR"), lispCons(function, arguments));
}

} // namespace

ConsCell* lispEval(ConsCell* expression)
{
    // Only applications go deep.
    if (!lispIsPair(expression))
        return evalNested(expression);
    return onEvaluationStack([&] { return evalNested(expression); });
}

ConsCell* lispApply(ConsCell* function, ConsCell* arguments)
{
    return onEvaluationStack([&] { return applyNested(function, arguments); });
}

ConsCell* lispEvaluateArguments(ConsCell* forms)
{
    return onEvaluationStack([&] { return evaluateArgumentsNested(forms); });
}

ConsCell* lispEqual(ConsCell* a, ConsCell* b)
{
    // The cdrs still to compare, of pairs whose cars are being compared: nesting takes no stack.
    std::vector<std::pair<ConsCell*, ConsCell*>> pendingCdrs;
    for (;;)
    {
        // Identical references, including two nils, are equal without looking inside.
        if (a != b)
        {
            if (lispTag(a) != lispTag(b))
                return nullptr;
            if (lispIsPair(a))
            {
                pendingCdrs.emplace_back(lispCdr(a), lispCdr(b));
                a = lispCar(a);
                b = lispCar(b);
                continue;
            }
            // Symbols are interned, so distinct symbol cells mean distinct names; only numbers
            // compare by value. For example, two separately built (1 . 2) pairs push their cdrs,
            // match 1 with 1, then pop and match 2 with 2, giving true.
            if (!lispIsNumber(a) || lispNumberValue(a) != lispNumberValue(b))
                return nullptr;
        }
        if (pendingCdrs.empty())
            return lispBoolean(true);
        std::tie(a, b) = pendingCdrs.back();
        pendingCdrs.pop_back();
    }
}
