#pragma once

namespace quorvale
{

// The number of units in upgrade mode among the outputs: upgrade-mode ports, leaving out the
// further ports ("MIDIOUT2 (name)") of a unit. Units that show the same name each count.
class CountUpgradeModeUnits
{
public:
    int operator()() const;
};

inline constexpr CountUpgradeModeUnits countUpgradeModeUnits{};

} // namespace quorvale
