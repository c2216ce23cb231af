#pragma once

#include <juce_core/juce_core.h>

// The firmware wizard's process-wide state. It lives outside any wizard object: the service
// modes carry over from one wizard to the next, the rest is reset by each wizard's constructor.
// Only the message thread touches it.
namespace quorvale
{

// The steps follow each other without user action.
extern bool automaticMode;
// After an automatic upgrade the wizard starts again at Connect.
extern bool repeatMode;
// The port-name rules accept more names; Connect accepts devices it cannot identify.
extern bool tolerantMode;
// Connect accepts any identified product instead of only the one the wizard was opened for.
extern bool acceptAnyProduct;
// A step is running.
extern bool wizardBusy;
// Stops the Connect wait, the chaining and the repetition.
extern bool abortRequested;
// The product is upgraded through the boot-loader tool.
extern bool bootLoaderProduct;
// Operating-system level, read only by the upload pacing.
extern int osVersionLevel;
// Upgrades done in the current repeat series.
extern int finishedRuns;
// Units found by the boot-loader route.
extern int bootLoaderUnitCount;
// Path of the boot-loader tool, relative to the application's folder.
extern juce::String upgradeToolPath;
// Keeps a second Select Version or Load File from starting while one waits, except in the
// automatic mode.
extern bool loadStepGuard;

constexpr int wizardStepCount = 5;
// Upgrades in one repeat series.
constexpr int repeatSeriesLength = 20;

// The products for which the product catalogue uses its special table set.
bool isSpecialFamilyProduct(int productId);

// The operating-system level that osVersionLevel records: Windows' own numbering there (Windows 10
// gives 7); elsewhere the level of current Windows, whose pacing the devices need on every system.
int currentOsVersionLevel();

} // namespace quorvale
