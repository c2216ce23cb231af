#pragma once

#include "interp/FixedPointLambda.h"

#include <cstdint>
#include <functional>

// Results wrap around in 32 bits instead of overflowing: past 12! and F(46) they are the true
// values modulo 2^32, read as signed. The recursion is as deep as the argument (factorial) and
// takes time exponential in it (Fibonacci); factorial is tested to a depth of 10000.

struct FactorialStep
{
    template <typename Self> int operator()(const Self& self, int n) const
    {
        if (n > 1)
            return static_cast<int>(static_cast<std::uint32_t>(n) *
                                    static_cast<std::uint32_t>(self(n - 1)));
        return n;
    }
};

struct FibonacciStep
{
    template <typename Self> int operator()(const Self& self, int n) const
    {
        if (n < 2)
            return n;
        const int first = self(n - 1);
        const int second = self(n - 2);
        return static_cast<int>(static_cast<std::uint32_t>(first) +
                                static_cast<std::uint32_t>(second));
    }
};

inline std::function<int(int)> makeFactorialFunction(FactorialStep step)
{
    return makeFixedPoint(step);
}

inline std::function<int(int)> makeFibonacciFunction(FibonacciStep step)
{
    return makeFixedPoint(step);
}
