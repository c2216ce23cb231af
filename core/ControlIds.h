#pragma once

// The keyboard's controls are numbered 1 to 35; the kind of each follows from its id: buttons
// 1 to 17, 19 and 20, the jog wheel 18, the fader 21, the key bed 31, the pedals and wheels 32
// to 35; ids 22 to 30 have no kind.

struct Equals
{
    constexpr bool operator()(int a, int b) const noexcept { return a == b; }
};

// Both bounds included.
struct InRange
{
    constexpr bool operator()(int x, int lo, int hi) const noexcept { return lo <= x && x <= hi; }
};

inline constexpr Equals equals{};
inline constexpr InRange inRange{};

constexpr int controlCount = 35;

bool isPianoControl(int id);
bool isPedalAndWheelControl(int id);
bool isButtonControl(int id);
bool isJogWheelControl(int id);
bool isFaderControl(int id);

// The ControlKind value of the id; -1 for ids 22 to 30 and every id outside 1 to 35.
int controlKindForId(int id);

// id - 1 for a button, else -1.
int buttonIndexForControl(int id);
