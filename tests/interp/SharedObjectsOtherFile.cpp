/*
 * Reports where this source file's copies of the SharedObjects.h objects live, so another file can
 * compare addresses.
 */
#include "tests/interp/SharedObjectsOtherFile.h"

#include "interp/SharedObjects.h"

SharedObjectsOfOtherFile sharedObjectsOfOtherFile()
{
    return {&falseCell, &trueCell,          &nilCell,
            &NIL,       &factorialFunction, &fibonacciFunction,
            &lispCons,  &lispSymbolList,    &lispEnvironmentList};
}
