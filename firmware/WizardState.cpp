/*
 * Defines the wizard's shared flags and counters with their starting values. It also provides two
 * lookups: membership in the special-family table and the operating-system level.
 */
#include "firmware/WizardState.h"
#include "interp/SharedObjects.h"

#include <algorithm>
#include <iterator>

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
bool loadStepGuard = false;

namespace
{

constexpr int specialFamilyProducts[] = {74, 75, 99, 157, 158, 171, 186, 187, 324, 2050, 2052};
constexpr int currentWindowsLevel = 7;

} // namespace

bool isSpecialFamilyProduct(int productId)
{
    return std::find(std::begin(specialFamilyProducts), std::end(specialFamilyProducts),
                     productId) != std::end(specialFamilyProducts);
}

int currentOsVersionLevel()
{
    const auto type = juce::SystemStats::getOperatingSystemType();
    // On Windows the Windows flag bit is subtracted from the type, leaving Windows' own version
    // number; any other system gets the fixed level 7.
    if ((type & juce::SystemStats::Windows) != 0)
        return type - juce::SystemStats::Windows;
    return currentWindowsLevel;
}

} // namespace quorvale
