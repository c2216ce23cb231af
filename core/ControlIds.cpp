/*
 * Sorts control ids into kinds by fixed numbers and inclusive ranges. controlKindForId asks piano,
 * pedal and wheel, button, jog wheel and fader in turn; ids none of them claim get none.
 */
#include "core/ControlIds.h"
#include "interp/SharedObjects.h"

#include "core/ControlKind.h"

bool isPianoControl(int id)
{
    return equals(id, keyBedId);
}

bool isPedalAndWheelControl(int id)
{
    // Ids 32 to 35, from the sustain pedal up to the last control.
    return inRange(id, sustainPedalId, controlCount);
}

bool isButtonControl(int id)
{
    // 18, the jog wheel, splits the buttons into 1 to 17 and 19 to 20.
    return inRange(id, 1, 17) || inRange(id, 19, 20);
}

bool isJogWheelControl(int id)
{
    return equals(id, jogWheelId);
}

bool isFaderControl(int id)
{
    return equals(id, faderId);
}

bool hasPedalPolarity(int id)
{
    return equals(id, sustainPedalId);
}

bool hasTurningDirection(int id)
{
    return isJogWheelControl(id) || equals(id, jogButtonId);
}

bool hasFixedMessageType(int id)
{
    // Only the Prog button (19) and the Jog button (20).
    return inRange(id, progButtonId, jogButtonId);
}

bool hasFixedChannel(int id)
{
    return isFaderControl(id);
}

bool hasFixedNumber(int id)
{
    return equals(id, pitchWheelId);
}

int controlKindForId(int id)
{
    if (isPianoControl(id))
        return ControlKind::piano;
    if (isPedalAndWheelControl(id))
        return ControlKind::pedalAndWheel;
    if (isButtonControl(id))
        return ControlKind::button;
    if (isJogWheelControl(id))
        return ControlKind::jogWheel;
    if (isFaderControl(id))
        return ControlKind::fader;
    return ControlKind::none;
}

int buttonIndexForControl(int id)
{
    // For example, id 1 gives 0 and id 20 gives 19; index 17 is never produced, because id 18 is
    // the jog wheel.
    return isButtonControl(id) ? id - 1 : -1;
}
