#pragma once

#include "interp/ConsCell.h"

// Evaluation over cons cells with dynamically scoped lambda parameters. Errors are ordinary values
// (error symbols and lists), never a stop.

// How deep evaluations may nest in one another. An evaluation past it is not carried out: its
// value is the symbol EVAL:TOO-DEEP. Evaluation runs on a thread of its own, whose stack holds
// this many levels in every build.
constexpr int lispEvalLimit = 20000;

ConsCell* lispEval(ConsCell* expression);

// Applies a function value to unevaluated argument forms.
ConsCell* lispApply(ConsCell* function, ConsCell* arguments);

// A new list of the forms' values; the forms are evaluated from the last to the first.
ConsCell* lispEvaluateArguments(ConsCell* forms);

// The true cell when the two are structurally equal, otherwise nil. Structures nested however
// deep are compared without deep recursion.
ConsCell* lispEqual(ConsCell* a, ConsCell* b);
