#include "firmware/gui/UpgraderAbout.h"
#include "interp/SharedObjects.h"

#include "firmware/WizardTexts.h"
#include "platform/gui/Dialogs.h"

namespace quorvale
{

namespace
{

constexpr const char* buildCode = "b7";
constexpr const char* rightsNotice = "Copyright (C) 2018-2022 Quorvale. All rights reserved.";

} // namespace

void showUpgraderAbout(juce::StringRef appName, juce::StringRef appVersion,
                       juce::Component* associatedComponent)
{
    const auto title = strcatAll({"\n\n", appName, "\n\n", "V", appVersion, "  Build ",
                                  juce::String(buildCode).toUpperCase()});
    const auto message = strcatAll({"\n\n", " ", "\n", rightsNotice});
    nerrow::dialogs().showMessageBox(juce::MessageBoxIconType::NoIcon, title, message, "OK",
                                     associatedComponent);
}

} // namespace quorvale
