// The Connect step: a member of the wizard, not built yet.

#include "firmware/gui/FirmwareUpgradeComponent.h"
#include "interp/SharedObjects.h"

namespace quorvale
{

void FirmwareUpgradeComponent::connectStep() {}

} // namespace quorvale
