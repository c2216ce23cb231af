#pragma once

#include "interp/LispCell.h"

#include <list>
#include <string>

class LispEnvironment;

// Splits at spaces (only) and around parentheses. Text that ends in blanks gives one empty token
// at the end.
std::list<std::string> tokenise(const std::string& text);

// How deep lists may nest, in read text and in the values that "list" and "cons" make, and how
// deep evaluations may nest in one another. Past either the interpreter ends with "recursion too
// deep" (see endInterpreter). Evaluation runs on a thread of its own, whose stack holds
// lispEvaluationLimit levels in every build.
constexpr int lispReadingLimit = 10000;
constexpr int lispEvaluationLimit = 20000;
inline constexpr const char* lispTooDeep = "recursion too deep\n";

// Reads one expression, taking its tokens from the front of the list. Running out of tokens
// closes the lists still open; no tokens at all read as the empty symbol.
LispCell parseTokens(std::list<std::string>& tokens);

// The first expression of the text; what follows it is dropped.
LispCell parseText(const std::string& text);

// A number when the token starts with a digit or with "-" and a digit, otherwise a symbol.
LispCell makeAtom(const std::string& token);

// Evaluates with lexical scope. A form or call that lacks an element or argument takes nil for
// it. Unbound symbols, calls of non-procedures and evaluation nested too deep end the process (see
// endInterpreter).
LispCell evaluate(const LispCell& x, LispEnvironment* env);

// Lists nested however deep are formatted without deep recursion.
std::string formatCell(const LispCell& cell);

std::string numberToText(std::int32_t n);

// The interpreter's orderly end: the message on standard output, then exit status 1.
[[noreturn]] void endInterpreter(const std::string& message);
