#include "core/ControlIds.h"
#include "interp/SharedObjects.h"

#include "core/ControlKind.h"

bool isPianoControl(int id)
{
    return equals(id, 31);
}

bool isPedalAndWheelControl(int id)
{
    return inRange(id, 32, 35);
}

bool isButtonControl(int id)
{
    return inRange(id, 1, 17) || inRange(id, 19, 20);
}

bool isJogWheelControl(int id)
{
    return equals(id, 18);
}

bool isFaderControl(int id)
{
    return equals(id, 21);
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
    return isButtonControl(id) ? id - 1 : -1;
}
