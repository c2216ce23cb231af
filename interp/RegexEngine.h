#pragma once

#include "interp/ReNode.h"

// A small backtracking regular-expression engine over NUL-terminated byte strings. Each call
// compiles the pattern anew and frees it before returning. Not reentrant: one call at a time.
//
// Matching recurses once per quantifier, alternation and group continuation, not per plain
// character, and alternatives that follow one another take one level however many they are.
// Groups nest at most reGroupLimit deep and matching at most reMatchLimit levels: past either the
// pattern is rejected as "pattern too deep", well before the stack runs out in any build.
constexpr int reGroupLimit = 2000;
constexpr int reMatchLimit = 10000;

// 1 when the pattern occurs in the subject, 0 when not, -1 when the pattern is rejected.
int reMatch(const char* pattern, const char* subject);

// As reMatch; on 1 also the first matched character and the position just past the match.
int reSearch(const char* pattern, const char* subject, const char** start, const char** end);

// "syntax error", "internal error" or "pattern too deep" for the most recent rejected pattern (a
// later success keeps it), "" before any.
const char* reErrorText();

// The tree of the pattern, or null after recording why in the error status.
ReNode* reCompile(const char* pattern);

// The position just past a match of the node's sequence starting at p, or null; null too when
// matching would nest deeper than reMatchLimit.
const char* reMatchHere(const ReNode* node, const char* p);

// Frees the node and everything under its two links.
void reFreeTree(ReNode* node);
