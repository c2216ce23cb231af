#pragma once

#include "interp/LispCell.h"

#include <cstdint>
#include <functional>
#include <tuple>

struct ConsCell;

// Where the per-file objects of another source file are, to hold them against one's own.
struct SharedObjectsOfOtherFile
{
    const LispCell* falseCell;
    const LispCell* trueCell;
    const LispCell* nilCell;
    const std::tuple<std::int32_t, const char*, std::int32_t>* nil;
    const std::function<int(int)>* factorialFunction;
    const std::function<int(int)>* fibonacciFunction;
    const void* lispCons;
    ConsCell* const* symbolList;
    ConsCell* const* environmentList;
};

SharedObjectsOfOtherFile sharedObjectsOfOtherFile();
