#pragma once

#include "interp/LispCell.h"

#include <map>
#include <string>
#include <vector>

// A frame of bindings with a pointer to the enclosing frame (null for the outermost).
class LispEnvironment
{
public:
    LispEnvironment() = default;

    // Binds each parameter's name to the argument at its place; a parameter without an argument
    // is bound to nil, surplus arguments are ignored, and a repeated name takes the later value.
    LispEnvironment(const std::vector<LispCell>& parameters, std::vector<LispCell> arguments,
                    LispEnvironment* outer);

    // The innermost environment of the chain that binds the name. When none does, writes
    // "unbound symbol '<name>'" to standard output and ends the process with status 1.
    LispEnvironment& find(const std::string& name);

    // The binding in this environment's own map, created empty when absent.
    LispCell& operator[](const std::string& name);

private:
    std::map<std::string, LispCell> bindings;
    LispEnvironment* outer = nullptr;
};
