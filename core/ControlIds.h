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

// Controls that code decides by.
constexpr int jogWheelId = 18;
constexpr int progButtonId = 19;
constexpr int jogButtonId = 20;
constexpr int faderId = 21;
constexpr int keyBedId = 31;
constexpr int sustainPedalId = 32;
constexpr int pitchWheelId = 34;

bool isPianoControl(int id);
bool isPedalAndWheelControl(int id);
bool isButtonControl(int id);
bool isJogWheelControl(int id);
bool isFaderControl(int id);

// The sustain pedal: a polarity ("sustain" in a mapping).
bool hasPedalPolarity(int id);
// The jog wheel and the Jog button (20): a turning direction ("clockwise" in a mapping).
bool hasTurningDirection(int id);
// The Prog and Jog buttons (19, 20) keep their message type even where the user edits the
// others'.
bool hasFixedMessageType(int id);
// The fader keeps its channel even where the user edits the others'.
bool hasFixedChannel(int id);
// The pitch wheel has no number to choose.
bool hasFixedNumber(int id);

// The ControlKind value of the id; -1 for ids 22 to 30 and every id outside 1 to 35.
int controlKindForId(int id);

// id - 1 for a button, else -1.
int buttonIndexForControl(int id);
