// The Enter and Activate steps: members of the wizard, not built yet.

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"

namespace quorvale
{

void FirmwareUpgradeComponent::enterStep() {}

void FirmwareUpgradeComponent::activateStep() {}

} // namespace quorvale
