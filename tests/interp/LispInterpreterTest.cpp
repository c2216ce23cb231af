/*
 * Tests the Lisp interpreter in three layers: the reader (tokenise, makeAtom, parseText), the
 * printer (formatCell, numberToText) and evaluation through evaluate with primitives installed in
 * a LispEnvironment. The fixture gives each test a global environment, reads one expression per
 * call and prints its result, so definitions from earlier calls in a test stay visible to later
 * ones. Behaviour that ends the process, such as an unbound symbol or a passed depth limit, is
 * checked by starting the NERROW_LISP_HOST program as a child with each expression as an argument,
 * then comparing its standard output and exit status. Depth limits are probed at lispReadingLimit
 * and lispEvaluationLimit and one step past each.
 */
#include "interp/LispInterpreter.h"
#include "interp/LispEnvironment.h"
#include "interp/LispPrimitives.h"
#include "interp/SharedObjects.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <string>
#include <vector>

namespace
{

// Google Test builds a new fixture for every TEST_F, so each test starts from a global environment
// holding only the primitives.
class LispInterpreter : public testing::Test
{
protected:
    LispInterpreter() { installPrimitives(global); }

    // parseText reads only the first expression of the text, so "a b" evaluates just a.
    LispCell run(const std::string& text) { return evaluate(parseText(text), &global); }
    std::string show(const std::string& text) { return formatCell(run(text)); }

    struct Expected
    {
        const char* text;
        const char* result;
    };

    // Evaluates each text in turn and compares its printed result.
    void expectResults(std::initializer_list<Expected> cases)
    {
        for (const Expected& c : cases)
            EXPECT_EQ(show(c.text), c.result) << c.text;
    }

    LispEnvironment global;
};

// Only spaces separate tokens: tabs and newlines stay inside a token, trailing spaces leave one
// empty final token, and the embedded NUL ends the text, so "a\0b" yields just "a".
TEST(LispInterpreterReader, TokensSplitAtSpacesAndAroundParentheses)
{
    struct Case
    {
        std::string text;
        std::list<std::string> tokens;
    };
    const Case cases[] = {
        {"(+ 1 2)", {"(", "+", "1", "2", ")"}},
        {"(+ 1 2) ", {"(", "+", "1", "2", ")", ""}},
        {"a   ", {"a", ""}},
        {"  (a(b)c)", {"(", "a", "(", "b", ")", "c", ")"}},
        {"a\tb\nc", {"a\tb\nc"}},
        {"", {}},
        {" ", {""}},
        {std::string("a\0b", 3), {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokenise(c.text), c.tokens) << '"' << c.text << '"';
}

// A token is a number when it starts with a digit, or with '-' followed by a digit; "+5" and a
// lone "-" stay symbols. The text is kept unchanged either way, so "007" keeps its zeros.
TEST(LispInterpreterReader, AtomsAreNumbersOnlyWhenTheyStartWithADigit)
{
    struct Case
    {
        std::string token;
        LispCellType type;
    };
    const Case cases[] = {
        {"007", LispCellType::Number},   {"-5", LispCellType::Number},
        {"12abc", LispCellType::Number}, {"-", LispCellType::Symbol},
        {"-x", LispCellType::Symbol},    {"+5", LispCellType::Symbol},
        {"", LispCellType::Symbol},      {"x1", LispCellType::Symbol},
    };
    for (const Case& c : cases)
    {
        const LispCell atom = makeAtom(c.token);
        EXPECT_EQ(atom.type, c.type) << c.token;
        EXPECT_EQ(atom.text, c.token);
    }
}

// Tokens after the first expression are ignored, unclosed lists are closed at the end of the
// tokens, a stray ")" reads as an atom, and empty or blank text yields a symbol with empty text.
TEST(LispInterpreterReader, ReadsTheFirstExpressionAndClosesWhatTheTokensLeaveOpen)
{
    struct Case
    {
        std::string text;
        std::string formatted;
    };
    const Case cases[] = {
        {"(a (b c) ())", "(a (b c) ())"},
        {"(+ 1 2) ", "(+ 1 2)"},
        {"(a (b", "(a (b))"},
        {"(", "()"},
        {"a b c", "a"},
        {")", ")"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatCell(parseText(c.text)), c.formatted) << '"' << c.text << '"';

    const LispCell empty = parseText("");
    EXPECT_EQ(empty.type, LispCellType::Symbol);
    EXPECT_TRUE(empty.text.empty());
}

// Each '(' adds one level: after lispReadingLimit - 1 single-element steps the walk reaches the
// list holding "a". The trailing " b" is never read.
TEST(LispInterpreterReader, ReadsAndFormatsListsNestedToTheLimit)
{
    const std::string open(lispReadingLimit, '(');
    const std::string close(lispReadingLimit, ')');
    const LispCell nested = parseText(open + "a" + close + " b");

    const LispCell* innermost = &nested;
    for (int depth = 1; depth < lispReadingLimit; ++depth)
    {
        ASSERT_EQ(innermost->list.size(), 1u) << depth;
        innermost = &innermost->list[0];
    }
    ASSERT_EQ(innermost->list.size(), 1u);
    EXPECT_EQ(innermost->list[0].text, "a");
    EXPECT_EQ(formatCell(nested), open + "a" + close);

    // Lists left open by the end of the text close there.
    EXPECT_EQ(formatCell(parseText(open.substr(1) + "b (c")),
              open.substr(1) + "b (c)" + close.substr(1));
}

// Elements are joined by single spaces, so an empty symbol leaves "(a )". numberToText must print
// INT32_MIN, whose magnitude does not fit in an int.
TEST(LispInterpreterReader, FormatsEachKindOfCell)
{
    LispCell list(LispCellType::List);
    list.list = {LispCell(LispCellType::Symbol, "a"), LispCell(LispCellType::Symbol, "")};
    EXPECT_EQ(formatCell(list), "(a )");
    EXPECT_EQ(formatCell(LispCell(LispCellType::List)), "()");
    EXPECT_EQ(formatCell(LispCell(LispCellType::Lambda)), "<Lambda>");
    EXPECT_EQ(formatCell(LispCell(LispCellType::Proc)), "<Proc>");
    EXPECT_EQ(formatCell(LispCell(LispCellType::Number, "007")), "007");

    EXPECT_EQ(numberToText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(numberToText(0), "0");
}

// Arithmetic folds left to right, so (- 10 1 2) is 10 - 1 - 2 = 7, and division truncates toward
// zero, so -7 / 2 gives -3. Comparisons, as tested, look only at the first two arguments: (< 1 3
// 2) is #t. In if, anything but #f counts as true, including 0 and the empty list. A lambda with
// several body forms returns the first, and surplus arguments are dropped. Numbers read their
// leading digits, so "12abc" adds as 12.
TEST_F(LispInterpreter, EvaluatesFormsAndPrimitives)
{
    expectResults({
        {"(+ 1 2 3)", "6"},
        {"(- 10 1 2)", "7"},
        {"(*)", "1"},
        {"(* 2 3 4)", "24"},
        {"(/ -7 2)", "-3"},
        {"(/ 100 5 2)", "10"},
        {"(< 1 3 2)", "#t"},
        {"(> 3 1 2)", "#t"},
        {"(<= 2 2 3)", "#t"},
        {"(< 2 3 1)", "#f"},
        {"(> 1)", "#t"},
        {"(if 0 1 2)", "1"},
        {"(if #f 1 2)", "2"},
        {"(if #f 1)", "nil"},
        {"(if (quote ()) 1 2)", "1"},
        {"(null? 5)", "#t"},
        {"(null? (list))", "#t"},
        {"(null? (list 1))", "#f"},
        {"(length 5)", "0"},
        {"(length (list 1 2 3))", "3"},
        {"(cons 1 2)", "(1)"},
        {"(cons 1 (list 2 3))", "(1 2 3)"},
        {"(car (list 1 2))", "1"},
        {"(cdr (list 1))", "nil"},
        {"(cdr (list 1 2 3))", "(2 3)"},
        {"(list)", "()"},
        {"(append (list 1 2) (list 3))", "(1 2 3)"},
        {"(quote (a (b)))", "(a (b))"},
        {"007", "007"},
        {"(+ 007 0)", "7"},
        {"(+ 12abc 1)", "13"},
        {"(+ - 1)", "1"},
        {"car", "<Proc>"},
        {"()", "nil"},
        {"(begin 1 2 3)", "3"},
        {"((lambda (x) x 99) 5)", "5"},
        {"((lambda (x y) (list y x)) 1 2)", "(2 1)"},
        {"((lambda (x) x) 1 2)", "1"},
    });
}

// Arithmetic wraps modulo 2^32: 65537 * 65537 = 4295098369, which is 2^32 + 131073. Division by
// zero gives 0, and 0 divided further stays 0. Literals beyond the int range clamp to its bounds
// when used as operands, yet print their own text when evaluated alone.
TEST_F(LispInterpreter, NumbersWrapOrClampInsteadOfOverflowing)
{
    expectResults({
        {"(+ 2147483647 1)", "-2147483648"},
        {"(- -2147483648 1)", "2147483647"},
        {"(* 65536 65536)", "0"},
        {"(* 65537 65537)", "131073"},
        {"(/ 5 0)", "0"},
        {"(/ 5 1 0 2)", "0"},
        {"(/ -2147483648 -1)", "-2147483648"},
        {"(+ 99999999999999999999 0)", "2147483647"},
        {"(+ -99999999999999999999 0)", "-2147483648"},
        {"(+ 2147483648 0)", "2147483647"},
        {"(+ -2147483648 0)", "-2147483648"},
        {"99999999999999999999", "99999999999999999999"},
    });
}

// The unclosed "(+ 1 (* 2 3" is closed by the reader and gives 1 + 6 = 7.
TEST_F(LispInterpreter, MissingElementsAndArgumentsAreNil)
{
    expectResults({
        {"(quote)", "nil"},
        {"(if)", "nil"},
        {"(if #t)", "nil"},
        {"(car)", "nil"},
        {"(car (list))", "nil"},
        {"(car 5)", "nil"},
        {"(cdr)", "nil"},
        {"(cons)", "(nil)"},
        {"(append)", "()"},
        {"(length)", "0"},
        {"(null?)", "#t"},
        {"(+)", "0"},
        {"(-)", "0"},
        {"(/)", "0"},
        {"(<)", "#t"},
        {"((lambda (x y) y) 1)", "nil"},
        {"((lambda (x)) 1)", "nil"},
        {"((lambda) 1)", "nil"},
        {"((lambda x) 1)", "nil"},
        {"(+ 1 (* 2 3", "7"},
    });

    // "x" prints nil instead of ending the process as an unbound symbol would, so (define x) binds
    // x to nil.
    EXPECT_EQ(show("(define)"), "nil");
    EXPECT_EQ(show("(define x)"), "nil");
    EXPECT_EQ(show("x"), "nil");
}

// With #f and no else branch, the symbol nil is looked up, so rebinding it changes the result.
TEST_F(LispInterpreter, FalseIfWithoutElseEvaluatesTheSymbolNil)
{
    run("(define nil 5)");
    expectResults({
        {"(if #f 1)", "5"},
        {"(if #f)", "5"},
        {"(if #f 1 2)", "2"},
        // A missing then-branch is nil itself, not a symbol to look up.
        {"(if #t)", "nil"},
    });
}

// define returns the value it bound and set! returns the value it stored, so each bump prints the
// running total.
TEST_F(LispInterpreter, DefinedLambdasAndSetBindings)
{
    EXPECT_EQ(show("(define sq (lambda (x) (* x x)))"), "<Lambda>");
    EXPECT_EQ(show("(sq 4)"), "16");
    EXPECT_EQ(run("sq").type, LispCellType::Lambda);
    EXPECT_EQ(run("car").type, LispCellType::Proc);

    // set! changes the binding where it is found, here the global one from inside a call.
    EXPECT_EQ(show("(define counter 0)"), "0");
    EXPECT_EQ(show("(define bump (lambda (n) (set! counter (+ counter n))))"), "<Lambda>");
    EXPECT_EQ(show("(bump 5)"), "5");
    EXPECT_EQ(show("(bump 2)"), "7");
    EXPECT_EQ(show("counter"), "7");

    EXPECT_EQ(show("(begin (define a 1) (+ a 1))"), "2");

    EXPECT_EQ(show("(define fact (lambda (n) (if (< n 2) 1 (* n (fact (- n 1))))))"), "<Lambda>");
    EXPECT_EQ(show("(fact 10)"), "3628800");
}

// f resolves x in the global environment where it was made, not in g's call, where x is 5.
TEST_F(LispInterpreter, LambdasSeeTheEnvironmentTheyWereMadeIn)
{
    run("(define x 1)");
    run("(define f (lambda (y) x))");
    run("(define g (lambda (x) (f 0)))");
    EXPECT_EQ(show("(g 5)"), "1");

    // The environment of a finished call lives on in the closure made there.
    run("(define adder (lambda (n) (lambda (m) (+ n m))))");
    run("(define add5 (adder 5))");
    run("(define add7 (adder 7))");
    EXPECT_EQ(show("(add5 3)"), "8");
    EXPECT_EQ(show("(add7 3)"), "10");
}

// The fatal ends leave the process: they run in the host program, which evaluates each of its
// arguments in one global environment and prints the results.
struct HostRun
{
    juce::String output;
    // 255 when the host could not be started.
    juce::uint32 exitCode;
};

// Output is read to the end before waiting, so the host never blocks on a full pipe; the wait is
// bounded at 60 seconds.
HostRun runHost(const juce::StringArray& expressions)
{
    juce::StringArray command{NERROW_LISP_HOST};
    command.addArray(expressions);
    juce::ChildProcess host;
    if (!host.start(command, juce::ChildProcess::wantStdOut))
        return {"could not start " NERROW_LISP_HOST, 255};
    const juce::String output = host.readAllProcessOutput();
    host.waitForProcessToFinish(60000);
    return {output, host.getExitCode()};
}

// Results of earlier expressions are printed before the fatal message, and expressions after it,
// like "never", are not evaluated.
TEST(LispInterpreterHost, FatalEndsWriteTheirMessageAndExitWithStatusOne)
{
    struct Case
    {
        juce::StringArray expressions;
        const char* output;
        juce::uint32 exitCode;
    };
    const Case cases[] = {
        {{"(+ 1 2)", "(cons 1 2)"}, "3\n(1)\n", 0},
        {{"undefined-name"}, "unbound symbol 'undefined-name'\n", 1},
        {{"(1 2)"}, "not a function\n", 1},
        {{"(begin)"}, "unbound symbol 'begin'\n", 1},
        {{"(set! nowhere 1)"}, "unbound symbol 'nowhere'\n", 1},
        {{"((quote x))"}, "not a function\n", 1},
        {{"(define x 5)", "(x)", "never"}, "5\nnot a function\n", 1},
        {{"(define f (lambda (a) b))", "(f 1)"}, "<Lambda>\nunbound symbol 'b'\n", 1},
    };
    for (const Case& c : cases)
    {
        const HostRun run = runHost(c.expressions);
        EXPECT_EQ(run.output, c.output) << c.expressions.joinIntoString(" ");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.expressions.joinIntoString(" ");
    }
}

juce::String repeated(const char* text, int times)
{
    return juce::String::repeatedString(text, times);
}

// (+ 1 (+ 1 ... 0)) with the given number of additions.
juce::String nestedSum(int depth)
{
    // nestedSum(2) is "(+ 1 (+ 1 0))", which evaluates to 2.
    return repeated("(+ 1 ", depth) + "0" + repeated(")", depth);
}

struct HostCase
{
    const char* name;
    juce::StringArray expressions;
    juce::String output;
    juce::uint32 exitCode;
};

void expectHostRuns(std::initializer_list<HostCase> cases)
{
    for (const HostCase& c : cases)
    {
        const HostRun run = runHost(c.expressions);
        EXPECT_EQ(run.output, c.output) << c.name;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    }
}

// quote adds one list level around its argument, so quote plus lispReadingLimit opening
// parentheses is one past the limit, while lispReadingLimit - 1 reaches it exactly.
TEST(LispInterpreterHost, TextNestedPastTheReadingLimitEndsAndTextJustInsideWorks)
{
    expectHostRuns({
        {"reading nested past the limit",
         {repeated("(", lispReadingLimit + 1)},
         "recursion too deep\n",
         1},
        {"reading nested past the limit, closed",
         {"(quote " + repeated("(", lispReadingLimit) + repeated(")", lispReadingLimit + 1)},
         "recursion too deep\n",
         1},
        {"reading nested to the limit",
         {"(quote " + repeated("(", lispReadingLimit - 1) + repeated(")", lispReadingLimit)},
         repeated("(", lispReadingLimit - 1) + repeated(")", lispReadingLimit - 1) + "\n",
         0},
        {"evaluation nested as deep as reading allows",
         {nestedSum(lispReadingLimit)},
         juce::String(lispReadingLimit) + "\n",
         0},
    });
}

// sum(n) prints n(n + 1) / 2 when it stays inside the limit. The v of deepValue is
// lispReadingLimit - 2 lists deep; three more lists around it pass the limit, while cons inside
// list adds two and reaches it exactly.
TEST(LispInterpreterHost, EvaluationPastItsLimitEndsAndEvaluationJustInsideWorks)
{
    const juce::String sum = "(define sum (lambda (n) (if (<= n 0) 0 (+ n (sum (- n 1))))))";
    // Three evaluations nest in each other per level of sum.
    const int deepestSum = lispEvaluationLimit / 3 - 1;
    // A value two lists short of the limit.
    const int depth = lispReadingLimit - 2;
    const juce::String deepValue =
        "(define v (quote " + repeated("(", depth) + repeated(")", depth) + "))";
    const juce::String deepValueOutput = repeated("(", depth) + repeated(")", depth) + "\n";

    expectHostRuns({
        {"recursion past the limit",
         {sum, "(sum " + juce::String(deepestSum + 1) + ")"},
         "<Lambda>\nrecursion too deep\n",
         1},
        {"recursion to the limit",
         {sum, "(sum " + juce::String(deepestSum) + ")"},
         "<Lambda>\n" + juce::String(deepestSum * (deepestSum + 1) / 2) + "\n",
         0},
        {"endless recursion",
         {"(define f (lambda (n) (f n)))", "(f 1)"},
         "<Lambda>\nrecursion too deep\n",
         1},
        {"endless recursion in an argument",
         {"(define f (lambda (n) (+ 1 (f n))))", "(f 1)"},
         "<Lambda>\nrecursion too deep\n",
         1},
        {"values nested past the limit by list",
         {deepValue, "(list (list (list v)))"},
         deepValueOutput + "recursion too deep\n",
         1},
        {"values nested past the limit by cons",
         {deepValue, "(cons (list (list v)) (list))"},
         deepValueOutput + "recursion too deep\n",
         1},
        {"values nested to the limit",
         {deepValue, "(list (cons v (list)))"},
         deepValueOutput + "((" + deepValueOutput.dropLastCharacters(1) + "))\n",
         0},
    });
}

} // namespace
