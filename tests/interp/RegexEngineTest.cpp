/*
 * Tests the regex engine's reSearch and reMatch, which return 1 for a match, 0 for none and -1 for
 * a rejected pattern; reSearch also reports the match's start and end as pointers into the
 * subject. After a rejection, reErrorText gives the reason, and that text stays until the next
 * rejection replaces it. Further cases probe very long patterns and the depth limits reGroupLimit
 * and reMatchLimit, both at and just past their bounds.
 */
#include "interp/RegexEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct SearchCase
{
    const char* pattern;
    const char* subject;
    int result;
    int start; // offsets of the match in the subject, when it matched
    int end;
};

// Matches are leftmost and greedy: "\\w+" in "--ab_9!" spans offsets 2 to 6. In these cases a
// leading '|', a second '*', a '^' not at the start, a '$' right after a leading '^' and a lone
// '[' match themselves literally. A byte above 127 counts as any character and as a non-word
// character.
TEST(RegexEngine, FindsTheFirstMatchAndItsExtent)
{
    const SearchCase cases[] = {
        {"a+b", "xaab", 1, 1, 4},
        {"abc", "xxabcx", 1, 2, 5},
        {"abc", "abd", 0, 0, 0},
        {"^b", "ab", 0, 0, 0},
        {"^a", "ab", 1, 0, 1},
        {"b$", "ab", 1, 1, 2},
        {"a$", "ab", 0, 0, 0},
        {"a*", "", 1, 0, 0},
        {"a*$", "", 0, 0, 0},
        {"a*$", "aaa", 1, 2, 3},
        {"x+x", "x", 1, 0, 1},
        {"x+", "", 0, 0, 0},
        {"(a|b)c", "bd", 1, 0, 1},
        {"(a|b)c", "ac", 1, 0, 2},
        {"(a|b)*c", "abac", 1, 0, 4},
        {"(a|b)*c", "abab", 0, 0, 0},
        {"|a", "x|a", 1, 1, 3},
        {"|a", "a", 0, 0, 0},
        {"a**", "aa*", 1, 0, 3},
        {"a**", "b", 0, 0, 0},
        {"\\d\\d", "a1b23", 1, 3, 5},
        {"\\D", "5", 0, 0, 0},
        {"\\D", "5x", 1, 1, 2},
        {"\\s\\S", "a b", 1, 1, 3},
        {"\\w+", "--ab_9!", 1, 2, 6},
        {"\\W", "ab_9!", 1, 4, 5},
        {".", "", 0, 0, 0},
        {".", "\xe9", 1, 0, 1},
        {"\\w", "\xe9", 0, 0, 0},
        {"\\W", "\xe9", 1, 0, 1},
        {"\\.", "a.b", 1, 1, 2},
        {"\\n", "\nn", 1, 1, 2},
        {"a?b", "b", 1, 0, 1},
        {"a?b", "ab", 1, 0, 2},
        {"colou?r", "my color", 1, 3, 8},
        {"a^", "a^", 1, 0, 2},
        {"^$", "$", 1, 0, 1},
        {"(ab)+c", "xababc", 1, 1, 6},
        {"a|b|c", "xc", 1, 1, 2},
        {"ab|cd", "xcd", 1, 1, 3},
        {"[", "a[", 1, 1, 2},
        // The search passes over positions that cannot start a match; these check it passes over
        // no others.
        {".b", "ab", 1, 0, 2},
        {".b", "b", 0, 0, 0},
        {".b", "", 0, 0, 0},
        {"\\d-\\d", "a-b 1-2", 1, 4, 7},
        {"\\d\\d\\d\\d-\\d\\d", "1-22 2024-03-05", 1, 5, 12},
        {"\\d+", "ab12", 1, 2, 4},
        {"\\s", "ab", 0, 0, 0},
        {"\\w\\w", "!a!bc", 1, 3, 5},
        {"x?y", "aay", 1, 2, 3},
        {"^ab", "abab", 1, 0, 2},
        {"^b", "bb", 1, 0, 1},
        {"b$", "bbb", 1, 2, 3},
    };
    // Both entry points run on every case and must agree on the result code.
    for (const SearchCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.subject);
        const char* start = nullptr;
        const char* end = nullptr;
        EXPECT_EQ(reSearch(c.pattern, c.subject, &start, &end), c.result);
        EXPECT_EQ(reMatch(c.pattern, c.subject), c.result);
        if (c.result == 1)
        {
            EXPECT_EQ(start - c.subject, c.start);
            EXPECT_EQ(end - c.subject, c.end);
        }
    }
}

// A rejection returns -1 without writing the start pointer, and reSearch accepts a null end
// pointer here.
TEST(RegexEngine, RejectsPatternsWithTheirReason)
{
    // Rejected patterns' nodes are freed: the sanitizer build's leak checker watches this.
    struct Case
    {
        const char* pattern;
        const char* reason;
    };
    const Case cases[] = {
        {"(ab", "syntax error"},
        {"()", "syntax error"},
        {"(a|)", "syntax error"},
        {"a)b", "internal error"},
        {"a$b", "internal error"},
        {"a+b)", "internal error"},
        // Patterns that end where an element is required.
        {"", "syntax error"},
        {"a|", "syntax error"},
        {"(", "syntax error"},
        {"((a)", "syntax error"},
        {"^", "syntax error"},
        {"a|^", "syntax error"},
        {"\\", "syntax error"},
        {"ab\\", "syntax error"},
        {"(a*b|c\\", "syntax error"},
    };
    for (const Case& c : cases)
    {
        const char* start = nullptr;
        EXPECT_EQ(reSearch(c.pattern, "ab", &start, nullptr), -1) << c.pattern;
        EXPECT_EQ(start, nullptr) << c.pattern;
        EXPECT_STREQ(reErrorText(), c.reason) << c.pattern;
    }
}

// Successful and failed matches leave the last reason in place.
TEST(RegexEngine, ErrorTextOutlivesLaterSuccess)
{
    EXPECT_EQ(reMatch("a)b", "a"), -1);
    EXPECT_EQ(reMatch("a", "a"), 1);
    EXPECT_EQ(reMatch("b", "a"), 0);
    EXPECT_STREQ(reErrorText(), "internal error");
    EXPECT_EQ(reMatch("(", "a"), -1);
    EXPECT_STREQ(reErrorText(), "syntax error");
}

// 10000 literal 'a's match after a leading "x" but not in a subject one 'a' shorter. The optional
// chain matches a subject of its 'a's alone, with every 'b' skipped.
TEST(RegexEngine, HandlesLongAndDeeplyNestedPatterns)
{
    const std::string letters(10000, 'a');
    EXPECT_EQ(reMatch(letters.c_str(), ("x" + letters).c_str()), 1);
    EXPECT_EQ(reMatch(letters.c_str(), letters.substr(1).c_str()), 0);

    std::string optionals;
    while (optionals.size() < 10000)
        optionals += "ab?";
    EXPECT_EQ(reMatch(optionals.c_str(), std::string(optionals.size() / 3, 'a').c_str()), 1);

    const std::string nested = std::string(1000, '(') + "a" + std::string(1000, ')');
    EXPECT_EQ(reMatch(nested.c_str(), "ba"), 1);

    std::string alternatives = "x";
    for (int i = 0; i < 1000; ++i)
        alternatives = "y|(" + alternatives + ")";
    EXPECT_EQ(reMatch(alternatives.c_str(), "x"), 1);

    std::string unclosed = std::string(1000, '(') + "a";
    EXPECT_EQ(reMatch(unclosed.c_str(), "a"), -1);
}

std::string repeated(const std::string& text, int times)
{
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Flat alternatives add no depth, so 2^18 of them still match. The 1 << 20 unclosed groups are
// rejected as too deep instead of as a syntax error. Matching depth grows with how far the subject
// lets the pattern advance, so a chain of 'a?' one past the limit still passes when the subject
// "b" stops it at once.
TEST(RegexEngine, DeepPatternsAreRejectedAsTooDeepAndPatternsJustInsideMatch)
{
    const std::string optionals = repeated("a?", reMatchLimit - 1);
    const std::string as(reMatchLimit - 1, 'a');
    const std::string stars = repeated("a*", reMatchLimit);
    const std::string alternatives = repeated("ab|", 1 << 18);
    struct Case
    {
        const char* name;
        std::string pattern;
        std::string subject;
        int result;
        std::size_t start; // offsets of the match in the subject, when it matched
        std::size_t end;
    };
    const Case cases[] = {
        {"groups nested to the limit",
         repeated("(", reGroupLimit) + "a" + repeated(")", reGroupLimit), "ab", 1, 0, 1},
        {"groups nested past the limit",
         repeated("(", reGroupLimit + 1) + "a" + repeated(")", reGroupLimit + 1), "ab", -1, 0, 0},
        {"groups opened without end", repeated("(", 1 << 20), "a", -1, 0, 0},
        {"quantified group nested to the limit",
         repeated("(", reGroupLimit) + "a*" + repeated(")", reGroupLimit), "aab", 1, 0, 2},
        {"matching nested to the limit", optionals, as, 1, 0, as.size()},
        {"matching nested past the limit", optionals + "a?", as + "a", -1, 0, 0},
        {"matching nested past the limit, not reached", optionals + "a?", "b", 1, 0, 0},
        {"continuations nested past the limit", stars, "aaa", -1, 0, 0},
        {"many alternatives", alternatives + "x", "yx", 1, 1, 2},
        {"many alternatives, the first matching", "y|" + alternatives + "x", "yx", 1, 0, 1},
        {"many alternatives, none matching", alternatives + "x", "b", 0, 0, 0},
        // What follows the group continues its first branch only.
        {"many alternatives in a group", "(" + alternatives + "x)y", "xyz", 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        const char* start = nullptr;
        const char* end = nullptr;
        EXPECT_EQ(reSearch(c.pattern.c_str(), c.subject.c_str(), &start, &end), c.result) << c.name;
        if (c.result == -1)
        {
            EXPECT_STREQ(reErrorText(), "pattern too deep") << c.name;
        }
        if (c.result == 1)
        {
            EXPECT_EQ(std::size_t(start - c.subject.c_str()), c.start) << c.name;
            EXPECT_EQ(std::size_t(end - c.subject.c_str()), c.end) << c.name;
        }
    }

    // A pattern rejected while matching leaves nothing behind that changes the next search.
    EXPECT_EQ(reMatch(stars.c_str(), "aaa"), -1);
    EXPECT_EQ(reMatch("a*b", "aab"), 1);
    EXPECT_STREQ(reErrorText(), "pattern too deep");
}

} // namespace
