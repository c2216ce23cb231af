#pragma once

#include "interp/ConsCell.h"

// Evaluation over cons cells with dynamically scoped lambda parameters. Errors are ordinary values
// (error symbols and lists), never a stop.

ConsCell* lispEval(ConsCell* expression);

// Applies a function value to unevaluated argument forms.
ConsCell* lispApply(ConsCell* function, ConsCell* arguments);

// A new list of the forms' values; the forms are evaluated from the last to the first.
ConsCell* lispEvaluateArguments(ConsCell* forms);

// The true cell when the two are structurally equal, otherwise nil.
ConsCell* lispEqual(ConsCell* a, ConsCell* b);
