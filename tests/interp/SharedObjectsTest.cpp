/*
 * Tests that SharedObjects.h gives each source file its own copy of its cells, NIL tuple,
 * functions and lispCons, at different addresses but with equal contents, while the symbol and
 * environment lists exist once per process. It also checks the demonstration functions
 * factorialFunction and fibonacciFunction, including their 32-bit wraparound, and the conversion
 * debugFormatSpecifier picks for each argument type.
 */
#include "interp/SharedObjects.h"
#include "interp/DebugFormat.h"
#include "tests/interp/SharedObjectsOtherFile.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace
{

TEST(SharedObjects, EachSourceFileHasItsOwnCopiesWithEqualContents)
{
    const SharedObjectsOfOtherFile other = sharedObjectsOfOtherFile();

    const LispCell* const mine[] = {&falseCell, &trueCell, &nilCell};
    const LispCell* const theirs[] = {other.falseCell, other.trueCell, other.nilCell};
    const char* const texts[] = {"#f", "#t", "nil"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(mine[i], theirs[i]);
        EXPECT_EQ(mine[i]->type, LispCellType::Symbol);
        EXPECT_EQ(mine[i]->text, texts[i]);
        EXPECT_EQ(theirs[i]->text, texts[i]);
        EXPECT_EQ(theirs[i]->type, LispCellType::Symbol);
    }

    EXPECT_NE(&NIL, other.nil);
    EXPECT_EQ(std::get<0>(NIL), -1);
    EXPECT_STREQ(std::get<1>(NIL), "NIL");
    EXPECT_EQ(std::get<2>(NIL), 9);
    EXPECT_EQ(std::get<0>(*other.nil), -1);
    EXPECT_STREQ(std::get<1>(*other.nil), "NIL");
    EXPECT_EQ(std::get<2>(*other.nil), 9);

    EXPECT_NE(&factorialFunction, other.factorialFunction);
    EXPECT_EQ((*other.factorialFunction)(5), 120);
    EXPECT_NE(&fibonacciFunction, other.fibonacciFunction);
    EXPECT_EQ((*other.fibonacciFunction)(10), 55);
    EXPECT_NE(static_cast<const void*>(&lispCons), other.lispCons);

    // The interpreter's lists exist once for the process.
    EXPECT_EQ(&lispSymbolList, other.symbolList);
    EXPECT_EQ(&lispEnvironmentList, other.environmentList);
}

TEST(SharedObjectsDemonstrationFunctions, ComputeFactorialAndFibonacci)
{
    struct Case
    {
        int n;
        int factorial;
        int fibonacci;
    };
    // Both functions return n itself for n of zero or below, so 0 gives 0 and -3 gives -3.
    const Case cases[] = {
        {0, 0, 0},    {1, 1, 1},         {2, 2, 1},
        {5, 120, 5},  {10, 3628800, 55}, {12, 479001600, 144},
        {-3, -3, -3}, {-4, -4, -4},      {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(factorialFunction(c.n), c.factorial) << c.n;
        EXPECT_EQ(fibonacciFunction(c.n), c.fibonacci) << c.n;
    }
    EXPECT_EQ(fibonacciFunction(25), 75025);
}

// 13! is 6227020800, which wraps to 6227020800 - 2^32 = 1932053504. 33! holds 31 factors of two
// and leaves 2^31 after wrapping, which reads as INT32_MIN; 34! holds 32 and wraps to 0.
TEST(SharedObjectsDemonstrationFunctions, ResultsWrapPastThe32BitRange)
{
    EXPECT_EQ(factorialFunction(13), 1932053504);
    EXPECT_EQ(factorialFunction(17), -288522240);
    EXPECT_EQ(factorialFunction(33), -2147483647 - 1);
    EXPECT_EQ(factorialFunction(34), 0);

    // The deepest recursion tested: one level per unit of the argument.
    EXPECT_EQ(factorialFunction(10000), 0);

    // The double recursion cannot reach F(47) in reasonable time; the step can, with a memo.
    std::unordered_map<int, int> memo;
    // Passing memoised as the self argument means each n is computed once. F(47) is 2971215073,
    // past INT32_MAX, and wraps to -1323752223.
    std::function<int(int)> memoised = [&](int n)
    {
        if (const auto found = memo.find(n); found != memo.end())
            return found->second;
        const int value = FibonacciStep{}(memoised, n);
        memo[n] = value;
        return value;
    };
    EXPECT_EQ(memoised(46), 1836311903);
    EXPECT_EQ(memoised(47), -1323752223);
    EXPECT_EQ(memoised(50), -298632863);
}

// self records each argument and returns it, so the step for 9 sums 8 and 7, and the record shows
// the order of the calls.
TEST(SharedObjectsDemonstrationFunctions, FibonacciMakesItsFirstRecursiveCallFirst)
{
    std::string calls;
    const auto self = [&](int m)
    {
        calls += std::to_string(m);
        return m;
    };
    EXPECT_EQ(FibonacciStep{}(self, 9), 15);
    EXPECT_EQ(calls, "87");
}

// Narrow character pointers and juce::String map to "%S", wide pointers to "%s", and 8-bit
// characters to a two-digit hex byte. The other tested types, from int64_t and bool to
// std::string, fall to "0x%X".
TEST(SharedObjectsDebugFormatSpecifier, ChoosesTheConversionByType)
{
    const char* text = "text";
    char buffer[] = "text";
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const wchar_t* wide = L"wide";

    EXPECT_STREQ(debugFormatSpecifier(text), "%S");
    EXPECT_STREQ(debugFormatSpecifier(buffer), "%S");
    EXPECT_STREQ(debugFormatSpecifier("literal"), "%S");
    EXPECT_STREQ(debugFormatSpecifier(bytes), "%S");
    EXPECT_STREQ(debugFormatSpecifier(juce::String("text")), "%S");
    EXPECT_STREQ(debugFormatSpecifier(wide), "%s");
    EXPECT_STREQ(debugFormatSpecifier('x'), "0x%02X");
    EXPECT_STREQ(debugFormatSpecifier(juce::uint8{7}), "0x%02X");
    EXPECT_STREQ(debugFormatSpecifier(static_cast<short>(1)), "%d");
    EXPECT_STREQ(debugFormatSpecifier(1u), "%d");
    EXPECT_STREQ(debugFormatSpecifier(1), "%d");
    EXPECT_STREQ(debugFormatSpecifier(1.0f), "%lf");
    EXPECT_STREQ(debugFormatSpecifier(1.0), "%lf");
    EXPECT_STREQ(debugFormatSpecifier(std::int64_t{1}), "0x%X");
    EXPECT_STREQ(debugFormatSpecifier(true), "0x%X");
    EXPECT_STREQ(debugFormatSpecifier(static_cast<signed char>(1)), "0x%X");
    EXPECT_STREQ(debugFormatSpecifier(1L), "0x%X");
    EXPECT_STREQ(debugFormatSpecifier(std::string("text")), "0x%X");
}

} // namespace
