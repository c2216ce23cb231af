#pragma once

// Objects that every source file including this header owns for itself (internal linkage): each
// file builds its own at static initialisation and destroys them at exit. Nothing reads another
// file's copies. The process-wide state of the interpreters is not here: lispSymbolList and
// lispEnvironmentList exist once.

#include "interp/ConsPrimitives.h"
#include "interp/DemonstrationFunctions.h"
#include "interp/LispCell.h"

#include <cstdint>
#include <functional>
#include <tuple>

static const LispCell falseCell(LispCellType::Symbol, "#f");
static const LispCell trueCell(LispCellType::Symbol, "#t");
static const LispCell nilCell(LispCellType::Symbol, "nil");

static constexpr std::tuple<std::int32_t, const char*, std::int32_t> NIL{-1, "NIL", 9};

static const std::function<int(int)> factorialFunction = makeFactorialFunction(FactorialStep{});
static const std::function<int(int)> fibonacciFunction = makeFibonacciFunction(FibonacciStep{});
