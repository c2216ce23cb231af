#include "firmware/WizardState.h"

namespace quorvale
{

bool automaticMode = false;
bool repeatMode = false;
bool tolerantMode = false;
bool acceptAnyProduct = false;
bool wizardBusy = false;
bool abortRequested = false;
bool bootLoaderProduct = false;
int osVersionLevel = 0;
int finishedRuns = 0;
int bootLoaderUnitCount = 0;
juce::String upgradeToolPath;

} // namespace quorvale
