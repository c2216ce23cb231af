/*
 * Reads, evaluates and prints the cell-and-environment interpreter's expressions. tokenise splits
 * text into tokens, parseTokens builds one cell tree from them without recursion, and evaluate
 * runs evaluateNested on a large stack for lists. Evaluation handles quote, if, set!, define,
 * lambda and begin itself; otherwise it applies a lambda in a new frame over its defining
 * environment or calls a built-in procedure. Too deep an evaluation or nesting, an unbound symbol
 * or a non-function ends the process through endInterpreter.
 */
#include "interp/LispInterpreter.h"

#include "interp/LargeStack.h"
#include "interp/LispEnvironment.h"
#include "interp/SharedObjects.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The element at the index, or nil when the form is too short.
const LispCell& element(const LispCell& form, std::size_t index)
{
    return index < form.list.size() ? form.list[index] : nilCell;
}

// Evaluations in progress, one inside another.
int evaluationDepth = 0;

class EvaluationLevel
{
public:
    EvaluationLevel()
    {
        // Every evaluateNested call counts, atoms included. The level that would pass
        // lispEvaluationLimit ends the process, so its destructor never runs.
        if (++evaluationDepth > lispEvaluationLimit)
            endInterpreter(lispTooDeep);
    }
    ~EvaluationLevel() { --evaluationDepth; }

    EvaluationLevel(const EvaluationLevel&) = delete;
    EvaluationLevel& operator=(const EvaluationLevel&) = delete;
};

LispCell evaluateNested(const LispCell& x, LispEnvironment* env);

// The value of the element at the index, or nil itself (not evaluated) when it is missing.
LispCell evaluateElement(const LispCell& form, std::size_t index, LispEnvironment* env)
{
    return index < form.list.size() ? evaluateNested(form.list[index], env) : nilCell;
}

// Call environments are never destroyed: a lambda keeps a plain pointer to the one it was made
// in. They stay reachable here for the life of the process.
LispEnvironment* makeCallEnvironment(const std::vector<LispCell>& parameters,
                                     std::vector<LispCell> arguments, LispEnvironment* outer)
{
    // A deque keeps each environment at its address as more are added, which the lambdas' plain
    // pointers rely on.
    static auto* const store = new std::deque<LispEnvironment>();
    return &store->emplace_back(parameters, std::move(arguments), outer);
}

LispCell evaluateNested(const LispCell& x, LispEnvironment* env)
{
    const EvaluationLevel level;
    if (x.type == LispCellType::Symbol)
        return env->find(x.text)[x.text];
    if (x.type == LispCellType::Number)
        return x;
    // A cell with no elements evaluates to nil.
    if (x.list.empty())
        return nilCell;

    const LispCell& head = x.list[0];
    if (head.type == LispCellType::Symbol)
    {
        if (head.text == "quote")
            return element(x, 1);
        if (head.text == "if")
        {
            const LispCell condition = evaluateElement(x, 1, env);
            // Only a value whose text is #f counts as false; numbers such as 0 and empty lists are
            // true.
            if (condition.text != "#f")
                return evaluateElement(x, 2, env);
            // Without an else branch the false case evaluates nil, as a symbol of the environment.
            return evaluateNested(x.list.size() >= 4 ? x.list[3] : nilCell, env);
        }
        if (head.text == "set!")
        {
            // The value is evaluated before the name is looked up. The assignment goes to the
            // innermost frame that binds the name, and the assigned value is returned.
            LispCell value = evaluateElement(x, 2, env);
            const std::string& name = element(x, 1).text;
            return env->find(name)[name] = std::move(value);
        }
        if (head.text == "define")
        {
            LispCell value = evaluateElement(x, 2, env);
            // Binds in the current frame only, shadowing any outer binding of the name.
            return (*env)[element(x, 1).text] = std::move(value);
        }
        if (head.text == "lambda")
        {
            // The whole form is kept, with the parameters at index 1 and the body at index 2, and
            // the current frame is captured for later calls.
            LispCell lambda = x;
            lambda.type = LispCellType::Lambda;
            lambda.env = env;
            return lambda;
        }
        if (head.text == "begin")
        {
            // A bare (begin) evaluates its own head, the symbol begin.
            for (std::size_t i = 1; i + 1 < x.list.size(); ++i)
                evaluateNested(x.list[i], env);
            return evaluateNested(x.list.back(), env);
        }
    }

    // The head is evaluated before the arguments, and the arguments are evaluated left to right.
    const LispCell proc = evaluateNested(head, env);
    std::vector<LispCell> arguments;
    arguments.reserve(x.list.size() - 1);
    for (std::size_t i = 1; i < x.list.size(); ++i)
        arguments.push_back(evaluateNested(x.list[i], env));

    // The new frame's outer frame is the lambda's defining frame, not the caller's, so free names
    // resolve where the lambda was written; missing arguments bind to nil.
    if (proc.type == LispCellType::Lambda)
    {
        // Only the first body expression counts.
        LispEnvironment* callEnvironment =
            makeCallEnvironment(element(proc, 1).list, std::move(arguments), proc.env);
        return evaluateElement(proc, 2, callEnvironment);
    }
    if (proc.type == LispCellType::Proc && proc.proc != nullptr)
        return proc.proc(arguments);
    // Reached for a procedure with a null function or for any other head value; endInterpreter
    // does not return.
    endInterpreter("not a function\n");
}

} // namespace

std::list<std::string> tokenise(const std::string& text)
{
    std::list<std::string> tokens;
    const char* s = text.c_str();
    while (*s != '\0')
    {
        // Only spaces separate tokens; tabs and newlines stay inside them. Spaces just before the
        // end leave one empty token last.
        while (*s == ' ')
            ++s;
        if (*s == '(' || *s == ')')
        {
            tokens.emplace_back(1, *s);
            ++s;
        }
        else
        {
            const char* start = s;
            while (*s != '\0' && *s != ' ' && *s != '(' && *s != ')')
                ++s;
            tokens.emplace_back(start, s);
        }
    }
    return tokens;
}

LispCell parseTokens(std::list<std::string>& tokens)
{
    // With no tokens at all, the result is the atom of an empty token, a symbol with empty text.
    if (tokens.empty())
        return makeAtom({});

    std::string token = std::move(tokens.front());
    tokens.pop_front();
    // Any other first token, a stray ')' included, becomes an atom.
    if (token != "(")
        return makeAtom(token);

    // The lists being read, innermost last: deep nesting takes no stack.
    std::vector<LispCell> open;
    open.emplace_back(LispCellType::List);
    for (;;)
    {
        // A ')' or the end of the tokens closes the innermost list, so missing closing parentheses
        // are supplied at the end; for example, (a (b) gives the list (a (b)).
        if (tokens.empty() || tokens.front() == ")")
        {
            if (!tokens.empty())
                tokens.pop_front();
            LispCell done = std::move(open.back());
            open.pop_back();
            // Tokens after the first complete expression stay in the list for the caller.
            if (open.empty())
                return done;
            open.back().list.push_back(std::move(done));
            continue;
        }

        token = std::move(tokens.front());
        tokens.pop_front();
        if (token != "(")
        {
            open.back().list.push_back(makeAtom(token));
            continue;
        }
        // The check comes before the new list opens, so at most lispReadingLimit lists are open at
        // once.
        if (open.size() >= static_cast<std::size_t>(lispReadingLimit))
            endInterpreter(lispTooDeep);
        open.emplace_back(LispCellType::List);
    }
}

LispCell parseText(const std::string& text)
{
    std::list<std::string> tokens = tokenise(text);
    return parseTokens(tokens);
}

LispCell makeAtom(const std::string& token)
{
    // Only the first one or two characters decide: 12abc is a number, -5 is a number, and - and -x
    // are symbols. token[1] is read only after token[0] is '-', and std::string gives '\0' at
    // index size, so no read goes past that.
    const bool number = isDigit(token[0]) || (token[0] == '-' && isDigit(token[1]));
    return LispCell(number ? LispCellType::Number : LispCellType::Symbol, token);
}

LispCell evaluate(const LispCell& x, LispEnvironment* env)
{
    // Only lists go deep.
    if (x.type != LispCellType::List)
        return evaluateNested(x, env);
    LispCell result;
    // The result is assigned inside the work and read after runDeepWork returns.
    runDeepWork(lispEvaluationLimit, [&] { result = evaluateNested(x, env); });
    return result;
}

std::string formatCell(const LispCell& cell)
{
    // The lists being written, innermost last, each with the index of its next element.
    std::vector<std::pair<const LispCell*, std::size_t>> open;
    std::string text;
    const LispCell* next = &cell;
    for (;;)
    {
        // next is null after a list closes; the loop then just continues with the enclosing list.
        if (next != nullptr)
        {
            switch (next->type)
            {
            case LispCellType::List:
                text += '(';
                open.emplace_back(next, 0);
                break;
            case LispCellType::Lambda:
                text += "<Lambda>";
                break;
            case LispCellType::Proc:
                text += "<Proc>";
                break;
            case LispCellType::Symbol:
            case LispCellType::Number:
                text += next->text;
                break;
            }
        }
        if (open.empty())
            return text;

        auto& [list, index] = open.back();
        if (index < list->list.size())
        {
            // One space goes between elements and none after the opening parenthesis; for example,
            // a list of a and a list of b is written (a (b)).
            if (index > 0)
                text += ' ';
            next = &list->list[index++];
        }
        else
        {
            text += ')';
            open.pop_back();
            next = nullptr;
        }
    }
}

std::string numberToText(std::int32_t n)
{
    return std::to_string(n);
}

void endInterpreter(const std::string& message)
{
    // Writes the message to standard output and ends the process with status 1; callers that
    // return no value after calling it rely on this.
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fflush(stdout);
    std::exit(1);
}
