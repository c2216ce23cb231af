/*
 * Builds and searches the frames of the cell-and-environment interpreter. The constructor fills
 * one frame's map, find walks the chain of outer frames, and operator[] reads or creates an entry
 * in a single frame.
 */
#include "interp/LispEnvironment.h"

#include "interp/LispInterpreter.h"
#include "interp/SharedObjects.h"

#include <utility>

LispEnvironment::LispEnvironment(const std::vector<LispCell>& parameters,
                                 std::vector<LispCell> arguments, LispEnvironment* outerEnvironment)
    : outer(outerEnvironment)
{
    // Arguments are moved out of the by-value vector into the map.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        bindings[parameters[i].text] = i < arguments.size() ? std::move(arguments[i]) : nilCell;
}

LispEnvironment& LispEnvironment::find(const std::string& name)
{
    // Searches innermost first, so a nearer frame shadows an outer one.
    for (LispEnvironment* environment = this; environment != nullptr;
         environment = environment->outer)
        if (environment->bindings.count(name) != 0)
            return *environment;

    // endInterpreter ends the process, so no reference is returned on this path.
    endInterpreter("unbound symbol '" + name + "'\n");
}

LispCell& LispEnvironment::operator[](const std::string& name)
{
    return bindings[name];
}
