#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class LispEnvironment;
struct LispCell;

enum class LispCellType : std::int32_t
{
    Symbol = 0,
    Number = 1,
    List = 2,
    Proc = 3,
    Lambda = 4
};

// A built-in procedure: the evaluated arguments in, a new cell out.
using LispProcedure = LispCell (*)(const std::vector<LispCell>& arguments);

// A value of the cell-and-environment interpreter. Numbers keep the text they were written with.
struct LispCell
{
    LispCell() = default;
    explicit LispCell(LispCellType cellType) : type(cellType) {}
    LispCell(LispCellType cellType, std::string cellText)
        : type(cellType), text(std::move(cellText))
    {
    }
    explicit LispCell(LispProcedure procedure) : type(LispCellType::Proc), proc(procedure) {}

    LispCellType type = LispCellType::Symbol;
    std::string text;               // a symbol's name, a number's digits
    std::vector<LispCell> list;     // a list's elements; a lambda's whole form
    LispProcedure proc = nullptr;   // a procedure's function
    LispEnvironment* env = nullptr; // a lambda's defining environment, not owned
};
