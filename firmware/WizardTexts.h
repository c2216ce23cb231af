#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// The texts the firmware wizard shows: step captions and instructions, titles, message boxes,
// dialogs, buttons and the progress line.
namespace quorvale
{

// "Invalid Step" for a step outside 0 to 4; step 3 reads "Select Version" online, else "Load File".
juce::String stepButtonCaption(int step, bool online);

// The instruction row of a step; empty for a step outside 0 to 4.
juce::String stepInstruction(int step, bool online);

// "Step 1" for step 0, and so on.
juce::String stepLabel(int step);

// The first part of every title the wizard sets; it shows the repeat count and tolerant mode.
juce::String firmwareBaseTitle();

// The texts the wizard's windows, message boxes, dialogs and progress line show.
namespace wizardText
{

// The wizard's name: its window's base title, its message boxes' title, its idle progress line.
inline constexpr const char* title = "Firmware Upgrade";
// The dialog window the wizard runs in.
inline constexpr const char* windowTitle = "FIRMWARE UPGRADE";

// The About box of the wizard and of the boot-loader dialog.
inline constexpr const char* upgraderName = "Quorvale Firmware Upgrader";
inline constexpr const char* upgraderVersion = "1.57";
inline constexpr const char* upgraderReleaseYears = "2018-2022";
inline constexpr const char* upgraderBuild = "b7";

inline constexpr const char* okButton = "OK";
inline constexpr const char* cancelButton = "Cancel";
inline constexpr const char* yesButton = "Yes";
inline constexpr const char* noButton = "No";

inline constexpr const char* progressCaption = "Upgrade Progress";
inline constexpr const char* noteCaption = "Note:";
inline constexpr const char* note =
    "If your connected Quorvale product model name does not appear on the pull-down menu, select "
    "\"USB Audio Device\" as the MIDI In/Out device";

// Asked before the wizard opens.
inline constexpr const char* startTitle = "Firmware Upgrader about to start";
inline constexpr const char* startWarning =
    "\n"
    "* IMPORTANT WARNING! *\n"
    "\n"
    "FAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n"
    "\n"
    "- Connect ONLY the device you want to update\n"
    "- Make sure the power supply is connected (if any)\n"
    "- Connect device directly to computer (no hub)\n"
    "- Do not touch device during firmware update";

// The device dialog of the Connect and Activate steps.
inline constexpr const char* deviceDialogTitle = "Choose Your Quorvale Device";
inline constexpr const char* targetNotFound = "Warning: Cannot find target unit!";

// Connect.
inline constexpr const char* onlyOneDevice = "Connect ONLY the device you want to update.";
inline constexpr const char* otherProduct = "The current Wrem cannot upgrade for this device.";
// The refusal of a name that identifies no product; the Connect step shows the name before it.
inline constexpr const char* unknownDevice =
    "This device may be not able to be upgraded by this software.";
inline constexpr const char* leaveQuestion =
    "It looks like some of your units are already in firmware upgrade mode. \n Do you want to "
    "let them leave firmware upgrade mode?";
inline constexpr const char* stillInUpgradeMode =
    "It looks like your device is still in firmware upgrade mode. \nPlease turn off and turn on "
    "the device and try again.";
inline constexpr const char* noUpgradeTool = "Lacked of upgrade tool!";
inline constexpr const char* noTargetDevice = "Target device not found!";

// Enter and Activate.
inline constexpr const char* cannotEnter = "Unable to enter Firmware Upgrade mode!";
inline constexpr const char* midiDeviceTitle = "Midi Device";
// Followed by the port's name.
inline constexpr const char* cannotOpenPort = "Could not open the selected MIDI input device: ";
inline constexpr const char* selectUpgradePort =
    "Please select the unit \"Quorvale firmware upgrade\"";

// Select Version or Load File.
inline constexpr const char* versionDialogTitle = "Firmware Version";
inline constexpr const char* downloadTitle = "Firmware Download";
inline constexpr const char* downloadFailed = "Could not download firmware file";
inline constexpr const char* chooseFileTitle = "Choose The Firmware File";
inline constexpr const char* loadFileTitle = "Load File";
inline constexpr const char* notMatchingFirmware = "Not the matching firmware!";

// Upgrade: the upload's progress line and outcome.
inline constexpr const char* noInputPort = "No MIDI input device is open";
inline constexpr const char* noOutputPort = "No MIDI output device is open";
inline constexpr const char* imageOutOfRange = "Firmware exception!";
inline constexpr const char* connecting = "Connecting...";
inline constexpr const char* cannotConnect = "Could not connect to hardware";
inline constexpr const char* erasing = "Erasing...";
inline constexpr const char* installing = "Installing...";
inline constexpr const char* cannotWrite = "Could not write new firmware";
inline constexpr const char* resetting = "Resetting...";
inline constexpr const char* powerCycleNeeded =
    "Your firmware has been upgraded! Power off your unit and wait for 5 seconds, then turn back "
    "on for changes to take effect";
inline constexpr const char* successTitle = "Firmware Upgrade Success";
inline constexpr const char* success = "Your firmware has been upgraded!";
inline constexpr const char* errorTitle = "Firmware Upgrade Error";

// The boot-loader dialog's buttons.
inline constexpr const char* loadFirmwareButton = "Load Firmware";
inline constexpr const char* updateNameButton = "Update Device Name";

} // namespace wizardText

// The parts joined in order.
juce::String strcatAll(std::initializer_list<juce::StringRef> parts);

} // namespace quorvale
