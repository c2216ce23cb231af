#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvale
{

// Runs the firmware wizard for a product in a modal dialog, after the start warning when asked,
// and returns the dialog's modal result: 0 when the warning is declined. The last argument is
// not read. When the dialog closes, every unit still in upgrade mode is taken out of it.
int runWizardDialogModal(int productId, juce::Component* parent, bool showWarning, bool online,
                         int unused);

// The start warning; true for OK.
bool confirmUpgradeStart();

} // namespace quorvale
