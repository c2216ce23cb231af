// The Select Version or Load File step: a member of the wizard, not built yet.

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"

namespace quorvale
{

void FirmwareUpgradeComponent::selectFirmwareStep() {}

} // namespace quorvale
