#pragma once

#include <functional>

template <typename Step> std::function<int(int)> makeFixedPoint(Step step);

// The closure of a recursive demonstration function: one copy of an empty step object. A step
// computes one level of the recursion from self, which stands for the whole function; every self
// call goes through a freshly built function object (no call by name, no memoising).
template <typename Step> class FixedPointLambda
{
public:
    explicit FixedPointLambda(Step stepObject) : step(stepObject) {}

    int operator()(int n) const
    {
        const auto self = [this](int m) { return makeFixedPoint(step)(m); };
        return step(self, n);
    }

private:
    Step step;
};

// The fixed-point combinator.
template <typename Step> std::function<int(int)> makeFixedPoint(Step step)
{
    return FixedPointLambda<Step>(step);
}
