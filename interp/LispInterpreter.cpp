#include "interp/LispInterpreter.h"

#include "interp/LispEnvironment.h"
#include "interp/SharedObjects.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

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

// The value of the element at the index, or nil itself (not evaluated) when it is missing.
LispCell evaluateElement(const LispCell& form, std::size_t index, LispEnvironment* env)
{
    return index < form.list.size() ? evaluate(form.list[index], env) : nilCell;
}

// Call environments are never destroyed: a lambda keeps a plain pointer to the one it was made
// in. They stay reachable here for the life of the process.
LispEnvironment* makeCallEnvironment(const std::vector<LispCell>& parameters,
                                     const std::vector<LispCell>& arguments, LispEnvironment* outer)
{
    static auto* const store = new std::deque<LispEnvironment>();
    return &store->emplace_back(parameters, arguments, outer);
}

} // namespace

std::list<std::string> tokenise(const std::string& text)
{
    std::list<std::string> tokens;
    const char* s = text.c_str();
    while (*s != '\0')
    {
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
    if (tokens.empty())
        return makeAtom({});

    const std::string token = std::move(tokens.front());
    tokens.pop_front();
    if (token != "(")
        return makeAtom(token);

    LispCell cell(LispCellType::List);
    while (!tokens.empty() && tokens.front() != ")")
        cell.list.push_back(parseTokens(tokens));
    if (!tokens.empty())
        tokens.pop_front();
    return cell;
}

LispCell parseText(const std::string& text)
{
    std::list<std::string> tokens = tokenise(text);
    return parseTokens(tokens);
}

LispCell makeAtom(const std::string& token)
{
    const bool number = isDigit(token[0]) || (token[0] == '-' && isDigit(token[1]));
    return LispCell(number ? LispCellType::Number : LispCellType::Symbol, token);
}

LispCell evaluate(LispCell x, LispEnvironment* env)
{
    if (x.type == LispCellType::Symbol)
        return env->find(x.text)[x.text];
    if (x.type == LispCellType::Number)
        return x;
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
            if (condition.text != "#f")
                return evaluateElement(x, 2, env);
            // Without an else branch the false case evaluates nil, as a symbol of the environment.
            return evaluate(x.list.size() >= 4 ? x.list[3] : nilCell, env);
        }
        if (head.text == "set!")
        {
            LispCell value = evaluateElement(x, 2, env);
            const std::string& name = element(x, 1).text;
            return env->find(name)[name] = std::move(value);
        }
        if (head.text == "define")
        {
            LispCell value = evaluateElement(x, 2, env);
            return (*env)[element(x, 1).text] = std::move(value);
        }
        if (head.text == "lambda")
        {
            x.type = LispCellType::Lambda;
            x.env = env;
            return x;
        }
        if (head.text == "begin")
        {
            // A bare (begin) evaluates its own head, the symbol begin.
            for (std::size_t i = 1; i + 1 < x.list.size(); ++i)
                evaluate(x.list[i], env);
            return evaluate(x.list.back(), env);
        }
    }

    const LispCell proc = evaluate(head, env);
    std::vector<LispCell> arguments;
    arguments.reserve(x.list.size() - 1);
    for (std::size_t i = 1; i < x.list.size(); ++i)
        arguments.push_back(evaluate(x.list[i], env));

    if (proc.type == LispCellType::Lambda)
    {
        // Only the first body expression counts.
        LispEnvironment* callEnvironment =
            makeCallEnvironment(element(proc, 1).list, arguments, proc.env);
        return evaluateElement(proc, 2, callEnvironment);
    }
    if (proc.type == LispCellType::Proc && proc.proc != nullptr)
        return proc.proc(arguments);
    endInterpreter("not a function\n");
}

std::string formatCell(const LispCell& cell)
{
    switch (cell.type)
    {
    case LispCellType::List:
    {
        std::string text = "(";
        for (const LispCell& item : cell.list)
            text += formatCell(item) + ' ';
        if (!cell.list.empty())
            text.pop_back();
        return text + ')';
    }
    case LispCellType::Lambda:
        return "<Lambda>";
    case LispCellType::Proc:
        return "<Proc>";
    case LispCellType::Symbol:
    case LispCellType::Number:
        break;
    }
    return cell.text;
}

std::string numberToText(std::int32_t n)
{
    return std::to_string(n);
}

void endInterpreter(const std::string& message)
{
    std::fwrite(message.data(), 1, message.size(), stdout);
    std::fflush(stdout);
    std::exit(1);
}
