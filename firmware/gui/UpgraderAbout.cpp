/*
 * Builds the upgrader's About box from the given name, version and release years, and shows it as
 * a message box with no icon.
 */
#include "firmware/gui/UpgraderAbout.h"
#include "interp/SharedObjects.h"

#include "firmware/WizardTexts.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

void showUpgraderAbout(juce::StringRef appName, juce::StringRef appVersion,
                       juce::StringRef releaseYears, juce::Component* associatedComponent)
{
    // The title puts the name between blank lines, then the version after a V, then the build text
    // in upper case.
    const auto title = strcatAll({"\n\n", appName, "\n\n", "V", appVersion, "  Build ",
                                  juce::String(wizardText::upgraderBuild).toUpperCase()});
    const auto rightsNotice =
        strcatAll({"Copyright (C) ", releaseYears, " Quorvale. All rights reserved."});
    // Puts a spacer line holding one blank above the rights notice.
    const auto message = strcatAll({"\n\n", " ", "\n", rightsNotice});
    nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::NoIcon, title, message,
                                     wizardText::okButton, associatedComponent);
}

} // namespace quorvale
