// Evaluates each argument as one expression in a single global environment and prints its
// result on a line of its own. The interpreter's fatal ends leave from here with their message.
#include "interp/LispEnvironment.h"
#include "interp/LispInterpreter.h"
#include "interp/LispPrimitives.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    LispEnvironment global;
    installPrimitives(global);
    for (int i = 1; i < argc; ++i)
    {
        const std::string result = formatCell(evaluate(parseText(argv[i]), &global)) + '\n';
        std::fwrite(result.data(), 1, result.size(), stdout);
    }
    return 0;
}
