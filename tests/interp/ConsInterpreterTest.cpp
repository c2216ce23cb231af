/*
 * Tests the cons-cell interpreter through its free functions and global lists: building and
 * reading cells, interning symbols, evaluating forms and applying lambdas and natives. Helpers
 * build lists, symbols and numbers and push bindings onto lispEnvironmentList, which SetUp empties
 * before binding mark; the recording natives write into file-level globals that each test then
 * inspects. The cases cover how arity decides the way natives get their arguments, failures that
 * come back as symbol or list values instead of calls, dynamic scope, structural equality, and the
 * evaluation depth limit along with walks of very long or very deep structures.
 */
#include "interp/ConsEvaluator.h"
#include "interp/ConsPrimitives.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{

// Conses from the last item backwards onto nil, so {a, b, c} becomes (a b c) with a at the head;
// an empty list gives nullptr.
ConsCell* list(std::initializer_list<ConsCell*> items)
{
    ConsCell* result = nullptr;
    for (auto item = std::rbegin(items); item != std::rend(items); ++item)
        result = lispCons(*item, result);
    return result;
}

ConsCell* symbol(const char* name)
{
    return lispIntern(name);
}

ConsCell* number(std::int32_t value)
{
    return lispMakeNumber(value);
}

void bind(const char* name, ConsCell* value)
{
    // The new (name . value) pair goes on the front of the environment list; nothing earlier is
    // removed.
    lispEnvironmentList = lispAcons(symbol(name), value, lispEnvironmentList);
}

std::vector<ConsCell*> items(ConsCell* cells)
{
    std::vector<ConsCell*> result;
    // Stops at the first cell that is not a pair, so an improper tail is dropped and nil or a
    // non-list gives an empty vector.
    for (; lispIsPair(cells); cells = lispCdr(cells))
        result.push_back(lispCar(cells));
    return result;
}

bool isSymbol(ConsCell* cell, const std::string& name)
{
    return lispIsSymbol(cell) && name == lispSymbolName(cell);
}

// What the recording natives saw: the order in which argument forms were evaluated, and the
// arguments of the last native call.
std::vector<std::int32_t> evaluationOrder;
// Holds the arguments of the last recorder call only; each call replaces it.
std::vector<ConsCell*> received;
// Counts every recorder call, so a test can show that no native ran.
int calls = 0;

// (mark N) records N and gives it back.
ConsCell* mark(ConsCell* value)
{
    // Pushed when the form is evaluated, so the vector lists the (mark N) forms in their
    // evaluation order.
    evaluationOrder.push_back(lispNumberValue(value));
    return value;
}

ConsCell* record0()
{
    ++calls;
    received = {};
    return symbol("called");
}

ConsCell* record1(ConsCell* a)
{
    ++calls;
    received = {a};
    return symbol("called");
}

ConsCell* record2(ConsCell* a, ConsCell* b)
{
    ++calls;
    received = {a, b};
    return symbol("called");
}

ConsCell* record3(ConsCell* a, ConsCell* b, ConsCell* c)
{
    ++calls;
    received = {a, b, c};
    return symbol("called");
}

LispNativeAddress recorderFor(std::int32_t arity)
{
    // Chosen by the size of the arity, so a negative arity gets the same shape as its positive
    // one; 1 and every unlisted size, 16 included, use record1, which the whole-list cases need
    // since arity 16 passes all arguments as one list.
    switch (arity < 0 ? -arity : arity)
    {
    case 0:
        return record0;
    case 2:
        return record2;
    case 3:
        return record3;
    default:
        return record1;
    }
}

class ConsInterpreter : public testing::Test
{
protected:
    void SetUp() override
    {
        // Interpreter state is global, so each test starts from an empty environment and cleared
        // recorders; the symbol list is not touched, so interned symbols outlive each test.
        lispEnvironmentList = nullptr;
        evaluationOrder.clear();
        received.clear();
        calls = 0;
        // Arity 1, so the argument form is evaluated before mark receives it.
        bind("mark", lispMakeFunction(1, LispNative1{mark}));
    }
};

TEST_F(ConsInterpreter, NumbersEvaluateToThemselvesAndUnboundSymbolsToNil)
{
    ConsCell* five = number(5);
    EXPECT_EQ(lispEval(five), five);
    // Unbound symbols and nil both evaluate to nil, and so does a native function cell, unlike a
    // number, which gives itself.
    EXPECT_EQ(lispEval(symbol("unbound")), nullptr);
    EXPECT_EQ(lispEval(nullptr), nullptr);

    ConsCell* native = lispMakeFunction(1, LispNative1{mark});
    EXPECT_EQ(lispEval(native), nullptr);
}

TEST_F(ConsInterpreter, InterningTheSameTextTwiceGivesTheSameSymbolAndGrowsTheListOnce)
{
    std::string first = "same-name";
    std::string second = "same-name";
    // Kept to show that interning a new name changes the head of the symbol list.
    ConsCell* symbolList = lispSymbolList;

    ConsCell* a = lispIntern(first.c_str());
    ConsCell* afterFirst = lispSymbolList;
    ConsCell* b = lispIntern(second.c_str());

    EXPECT_EQ(a, b);
    // The new symbol itself becomes the list's head, and the second intern finds it by text, since
    // the two strings are separate buffers.
    EXPECT_EQ(afterFirst, a);
    EXPECT_EQ(lispCdr(a), nullptr) << "a symbol is not a pair";
    EXPECT_EQ(lispSymbolList, afterFirst);
    EXPECT_NE(symbolList, afterFirst);
}

TEST_F(ConsInterpreter, BoundLambdaAppliedToANumberGivesThatNumber)
{
    bind("f", list({symbol("lambda"), list({symbol("x")}), symbol("x")}));
    ConsCell* n = number(42);

    EXPECT_EQ(lispEval(list({symbol("f"), n})), n);
}

TEST_F(ConsInterpreter, LambdaBodiesSeeTheBindingsOfRunningApplications)
{
    // g reads y, which only h's application binds: dynamic scope.
    bind("g", list({symbol("lambda"), nullptr, symbol("y")}));
    bind("h", list({symbol("lambda"), list({symbol("y")}), list({symbol("g")})}));
    // Saved to show that applying h takes its parameter binding off again afterwards.
    ConsCell* const environment = lispEnvironmentList;
    ConsCell* seven = number(7);

    // h binds y to 7 and then calls g, whose body reads that live binding; afterwards y is
    // unbound, so g on its own gives nil.
    EXPECT_EQ(lispEval(list({symbol("h"), seven})), seven);
    EXPECT_EQ(lispEnvironmentList, environment);
    EXPECT_EQ(lispEval(symbol("y")), nullptr);
    EXPECT_EQ(lispEval(list({symbol("g")})), nullptr);
}

TEST_F(ConsInterpreter, LambdaBodyGivesItsLastValueOrNilWhenEmpty)
{
    ConsCell* one = number(1);
    ConsCell* two = number(2);
    // The second argument is the argument list; (lambda () 1 2) gives 2, and with no body, or no
    // parameter list either, the result is nil.
    EXPECT_EQ(lispApply(list({symbol("lambda"), nullptr, one, two}), nullptr), two);
    EXPECT_EQ(lispApply(list({symbol("lambda"), nullptr}), nullptr), nullptr);
    EXPECT_EQ(lispApply(list({symbol("lambda")}), nullptr), nullptr);
}

TEST_F(ConsInterpreter, LaterOfTwoSameNamedParametersWins)
{
    ConsCell* lambda = list({symbol("lambda"), list({symbol("x"), symbol("x")}), symbol("x")});
    ConsCell* two = number(2);
    // Both x parameters get bound, to 1 and then 2, and the body sees 2.
    EXPECT_EQ(lispApply(lambda, list({number(1), two})), two);
}

TEST_F(ConsInterpreter, NativeCallsGetTheirShapeOfArgumentsInTheirOrder)
{
    // Forms (mark 1) (mark 2) (mark 3): which were evaluated, in which order, and what the native
    // received. Positive arities evaluate every form, last first.
    struct Case
    {
        std::int32_t arity;
        std::vector<std::int32_t> evaluated;
        std::vector<std::int32_t> values; // received numbers; -1 for a raw (mark N) form
        bool wholeList;
    };
    // A negative arity hands over the forms unevaluated: each -1 means a raw (mark N) form and
    // nothing is recorded in evaluationOrder. Arity 1 still evaluates all three forms but keeps
    // only the first. For 16 the single list holds the values, for -16 the original forms list
    // itself.
    const Case cases[] = {
        {0, {}, {}, false},
        {1, {3, 2, 1}, {1}, false},
        {2, {3, 2, 1}, {1, 2}, false},
        {3, {3, 2, 1}, {1, 2, 3}, false},
        {16, {3, 2, 1}, {1, 2, 3}, true},
        {-1, {}, {-1}, false},
        {-3, {}, {-1, -1, -1}, false},
        {-16, {}, {-1, -1, -1}, true},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE("arity " + std::to_string(c.arity));
        // Called again so each case starts from fresh globals, with mark rebound on the cleared
        // environment.
        SetUp();
        ConsCell* forms =
            list({list({symbol("mark"), number(1)}), list({symbol("mark"), number(2)}),
                  list({symbol("mark"), number(3)})});

        ConsCell* result = lispApply(lispMakeFunction(c.arity, recorderFor(c.arity)), forms);

        EXPECT_TRUE(isSymbol(result, "called"));
        EXPECT_EQ(evaluationOrder, c.evaluated);
        std::vector<ConsCell*> got = received;
        if (c.wholeList)
        {
            // The whole-list shape gives the native exactly one argument, which items unpacks for
            // the element checks below.
            ASSERT_EQ(received.size(), 1u);
            got = items(received[0]);
            if (c.arity < 0)
            {
                // For a negative whole-list arity the native gets the very forms list given to
                // lispApply.
                EXPECT_EQ(received[0], forms);
            }
        }
        ASSERT_EQ(got.size(), c.values.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            if (c.values[i] < 0)
                EXPECT_TRUE(lispIsPair(got[i]) && isSymbol(lispCar(got[i]), "mark"));
            else
                EXPECT_EQ(lispNumberValue(got[i]), c.values[i]);
        }
    }
}

TEST_F(ConsInterpreter, MissingArgumentsReachNativesAsNil)
{
    ConsCell* one = number(1);
    // Arity 3 with one argument: the native still receives three, the missing two as nil.
    lispApply(lispMakeFunction(3, LispNative3{record3}), list({one}));
    EXPECT_EQ(received, (std::vector<ConsCell*>{one, nullptr, nullptr}));

    // An improper argument list ends at its first non-pair.
    lispApply(lispMakeFunction(-3, LispNative3{record3}), lispCons(one, number(9)));
    // (1 . 9) under arity -3: the 9 in the tail is not read as a second argument.
    EXPECT_EQ(received, (std::vector<ConsCell*>{one, nullptr, nullptr}));
}

TEST_F(ConsInterpreter, UnsupportedCallShapesGiveNotGoodFuncWithoutACall)
{
    ConsCell* forms = list({list({symbol("mark"), number(1)}), list({symbol("mark"), number(2)})});

    // Arity 4 evaluates the arguments first.
    EXPECT_TRUE(
        isSymbol(lispApply(lispMakeFunction(4, LispNative1{record1}), forms), "NOTGOODFUNC"));
    // The call is refused only after the arguments were evaluated, last first as usual.
    EXPECT_EQ(evaluationOrder, (std::vector<std::int32_t>{2, 1}));

    // An address of another shape than the arity names is never called through the wrong type.
    EXPECT_TRUE(
        isSymbol(lispApply(lispMakeFunction(2, LispNative1{record1}), forms), "NOTGOODFUNC"));
    // Arity 16 uses the one-list shape, so a two-argument native under it is refused as well.
    EXPECT_TRUE(
        isSymbol(lispApply(lispMakeFunction(16, LispNative2{record2}), forms), "NOTGOODFUNC"));
    // An empty address passed straight to lispCallNative gives the same symbol.
    EXPECT_TRUE(isSymbol(lispCallNative(LispNativeAddress{}, 1, nullptr), "NOTGOODFUNC"));
    // None of the refused shapes reached a recorder.
    EXPECT_EQ(calls, 0);
}

TEST_F(ConsInterpreter, FailedApplicationsAreOrdinaryValues)
{
    ConsCell* forms = list({list({symbol("mark"), number(1)})});

    // An empty address under arity 1 fails before any argument form is evaluated.
    EXPECT_TRUE(isSymbol(lispApply(lispMakeFunction(1, LispNativeAddress{}), forms),
                         "APPLY:NOPTR-IN-CFUNC"));
    EXPECT_TRUE(evaluationOrder.empty());

    EXPECT_TRUE(isSymbol(lispEval(list({symbol("nobody"), number(1)})), "EVAL:NO-SUCH-LAM"));

    // A number or a symbol as operator: (EVAL:ERROR operator . forms), forms unevaluated.
    ConsCell* five = number(5);
    // (5 (mark 1)): the error list holds the operator in second place and the original forms cells
    // as its tail.
    ConsCell* error = lispEval(lispCons(five, forms));
    ASSERT_TRUE(lispIsPair(error));
    EXPECT_TRUE(isSymbol(lispCar(error), "EVAL:ERROR"));
    EXPECT_EQ(lispCar(lispCdr(error)), five);
    EXPECT_EQ(lispCdr(lispCdr(error)), forms);
    EXPECT_TRUE(evaluationOrder.empty());

    // An error value carries on as an argument.
    bind("identity", lispMakeFunction(1, LispNative1{record1}));
    // (nobody) evaluates to the error symbol, which identity then receives like any other
    // argument.
    lispEval(list({symbol("identity"), list({symbol("nobody")})}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(isSymbol(received[0], "EVAL:NO-SUCH-LAM"));
}

TEST_F(ConsInterpreter, ApplicationsWithFewerArgumentsThanParametersBindNil)
{
    bind("y", number(99));
    ConsCell* lambda = list({symbol("lambda"), list({symbol("x"), symbol("y")}), symbol("y")});
    // y gets bound to nil for the body, hiding the outer 99, because the only argument goes to x.
    EXPECT_EQ(lispApply(lambda, list({number(1)})), nullptr);
}

TEST_F(ConsInterpreter, ReadingPartsACellDoesNotHaveGivesNothing)
{
    ConsCell* five = number(5);
    ConsCell* name = symbol("name");
    ConsCell* native = lispMakeFunction(2, LispNative2{record2});

    // Nil, numbers, symbols and natives all read as nil through car and cdr.
    for (ConsCell* cell : {static_cast<ConsCell*>(nullptr), five, name, native})
    {
        EXPECT_EQ(lispCar(cell), nullptr);
        EXPECT_EQ(lispCdr(cell), nullptr);
    }
    // An empty variant comes back for anything but a function cell, pairs included.
    for (ConsCell* cell : {static_cast<ConsCell*>(nullptr), five, name, lispCons(five, five)})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(lispFunctionAddress(cell)));
    EXPECT_TRUE(std::holds_alternative<LispNative2>(lispFunctionAddress(native)));

    // Nil has tag 0 and is none of the four kinds, yet lispIsNull holds for it.
    EXPECT_EQ(lispTag(nullptr), 0);
    EXPECT_FALSE(lispIsPair(nullptr) || lispIsSymbol(nullptr) || lispIsNumber(nullptr) ||
                 lispIsFunction(nullptr));
    EXPECT_TRUE(lispIsNull(nullptr));

    // Improper lambda forms and bodies stop at their first non-pair.
    EXPECT_EQ(lispApply(lispCons(symbol("lambda"), five), list({five})), nullptr);
    ConsCell* improperBody = lispCons(symbol("lambda"), lispCons(nullptr, lispCons(five, five)));
    // (lambda () 5 . 5): the body stops at the tail, so the one element 5 is the value.
    EXPECT_EQ(lispApply(improperBody, nullptr), five);
    ConsCell* improperParameters =
        list({symbol("lambda"), lispCons(symbol("x"), five), symbol("x")});
    ConsCell* seven = number(7);
    EXPECT_EQ(lispApply(improperParameters, list({seven})), seven);
}

TEST_F(ConsInterpreter, EqualityIsStructural)
{
    ConsCell* oneTwo = list({number(1), number(2)});
    // The true cell is what lispEqual gives for equal values, and false is nil.
    ConsCell* t = lispBoolean(true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(lispBoolean(false), nullptr);

    struct Case
    {
        const char* what;
        ConsCell* a;
        ConsCell* b;
        bool equal;
    };
    const Case cases[] = {
        {"numbers of one value", number(3), number(3), true},
        {"numbers of two values", number(3), number(4), false},
        {"lists of distinct cells", oneTwo, list({number(1), number(2)}), true},
        {"lists differing at the end", oneTwo, list({number(1), number(3)}), false},
        {"a list and its prefix", oneTwo, list({number(1)}), false},
        {"nil and nil", nullptr, nullptr, true},
        {"nil and a number", nullptr, number(0), false},
        {"a symbol and itself", symbol("s"), symbol("s"), true},
        {"two symbols", symbol("s"), symbol("t"), false},
        {"a number and a symbol", number(0), symbol("s"), false},
        {"nested lists", list({oneTwo, symbol("s")}),
         list({list({number(1), number(2)}), symbol("s")}), true},
        {"two natives", lispMakeFunction(1, LispNative1{mark}),
         lispMakeFunction(1, LispNative1{mark}), false},
    };
    // Natives compare unequal even with the same arity and address.
    for (const Case& c : cases)
        EXPECT_EQ(lispEqual(c.a, c.b), c.equal ? t : nullptr) << c.what;
}

TEST_F(ConsInterpreter, LongListsAreWalkedWithoutDeepRecursion)
{
    // Long enough that a walk using one call frame per cell would put the stack at risk.
    constexpr int length = 200000;
    ConsCell* a = nullptr;
    ConsCell* b = nullptr;
    for (int i = 0; i < length; ++i)
    {
        a = lispCons(number(i), a);
        b = lispCons(number(i), b);
    }
    EXPECT_NE(lispEqual(a, b), nullptr);
    // Each number evaluates to a value, so the result has as many cells as the input.
    EXPECT_EQ(items(lispEvaluateArguments(a)).size(), static_cast<std::size_t>(length));
}

// (down N): 0 when N is 0, otherwise the value of (down N-1), which it evaluates itself. It gets
// its forms unevaluated.
ConsCell* down(ConsCell* forms)
{
    // Reads the first form as a number directly; this works because arity -16 hands the forms over
    // unevaluated.
    const std::int32_t n = lispNumberValue(lispCar(forms));
    if (n <= 0)
        return number(0);
    // Each step goes back through lispEval, so every level counts towards the depth limit.
    return lispEval(list({symbol("down"), number(n - 1)}));
}

// (mark (mark ... (mark innermost))) with the given number of calls.
ConsCell* nestedMarks(int depth, ConsCell* innermost)
{
    // A depth of 2 gives (mark (mark innermost)); 0 gives innermost alone.
    ConsCell* form = innermost;
    for (int i = 0; i < depth; ++i)
        form = list({symbol("mark"), form});
    return form;
}

// A list whose first element is a list, and so on, the given number of times, around the number.
ConsCell* nestedList(int depth, std::int32_t innermost)
{
    // A depth of 2 around 1 gives ((1)).
    ConsCell* cell = number(innermost);
    for (int i = 0; i < depth; ++i)
        cell = list({cell});
    return cell;
}

TEST_F(ConsInterpreter, DeepEvaluationGivesTooDeepAndEvaluationJustInsideWorks)
{
    // Arity -16 passes down the whole unevaluated forms list, which it reads with lispCar.
    bind("down", lispMakeFunction(-16, LispNative1{down}));
    // loop calls itself with no base case, and grow calls itself inside mark's argument, so its
    // recursion grows during argument evaluation.
    bind("loop", list({symbol("lambda"), nullptr, list({symbol("loop")})}));
    bind("grow", list({symbol("lambda"), nullptr, list({symbol("mark"), list({symbol("grow")})})}));
    ConsCell* const environment = lispEnvironmentList;
    ConsCell* const one = number(1);
    ConsCell* const tooDeep = symbol("EVAL:TOO-DEEP");

    struct Case
    {
        const char* what;
        ConsCell* form;
        ConsCell* value;
    };
    // lispEvalLimit nested marks still evaluate and one more gives EVAL:TOO-DEEP; for down, N =
    // limit - 1 fits and N = limit does not, because the outer (down N) adds one level to its N
    // nested evaluations.
    const Case cases[] = {
        {"calls nested to the limit", nestedMarks(lispEvalLimit, one), one},
        {"calls nested past the limit", nestedMarks(lispEvalLimit + 1, one), tooDeep},
        {"recursion to the limit", list({symbol("down"), number(lispEvalLimit - 1)}), number(0)},
        {"recursion past the limit", list({symbol("down"), number(lispEvalLimit)}), tooDeep},
        {"endless recursion", list({symbol("loop")}), tooDeep},
        {"endless recursion in an argument", list({symbol("grow")}), tooDeep},
    };
    for (const Case& c : cases)
    {
        // Compared with lispEqual because down's 0 is a fresh number cell, not the one in the
        // case.
        EXPECT_NE(lispEqual(lispEval(c.form), c.value), nullptr) << c.what;
        // Even an evaluation cut off at the limit has to take off every binding it pushed.
        EXPECT_EQ(lispEnvironmentList, environment) << c.what;
    }
}

TEST_F(ConsInterpreter, DeeplyNestedStructuresAreComparedWithoutDeepRecursion)
{
    constexpr int depth = 1000000;
    // A million nested one-element lists: equal trees, a different innermost number and one level
    // fewer must all compare without a recursive call per level.
    EXPECT_NE(lispEqual(nestedList(depth, 1), nestedList(depth, 1)), nullptr);
    EXPECT_EQ(lispEqual(nestedList(depth, 1), nestedList(depth, 2)), nullptr);
    EXPECT_EQ(lispEqual(nestedList(depth, 1), nestedList(depth - 1, 1)), nullptr);
}

} // namespace
