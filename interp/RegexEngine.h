#pragma once

#include "interp/ReNode.h"

// A small backtracking regular-expression engine over NUL-terminated byte strings. Each call
// compiles the pattern anew and frees it before returning. Not reentrant: one call at a time.
//
// Matching recurses once per quantifier, alternation and group continuation, not per plain
// character; patterns of 10000 characters, and groups nested 1000 deep, are tested.

// 1 when the pattern occurs in the subject, 0 when not, -1 when the pattern is rejected.
int reMatch(const char* pattern, const char* subject);

// As reMatch; on 1 also the first matched character and the position just past the match.
int reSearch(const char* pattern, const char* subject, const char** start, const char** end);

// "syntax error" or "internal error" for the most recent rejected pattern (a later success keeps
// it), "" before any.
const char* reErrorText();

// The tree of the pattern, or null after recording why in the error status.
ReNode* reCompile(const char* pattern);

// The position just past a match of the node's sequence starting at p, or null.
const char* reMatchHere(const ReNode* node, const char* p);

// Frees the node and everything under its two links.
void reFreeTree(ReNode* node);
