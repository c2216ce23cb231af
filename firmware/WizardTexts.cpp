/*
 * Builds the wizard's step captions, instructions, step labels and base title from fixed texts and
 * the shared repeat and tolerant flags.
 */
#include "firmware/WizardTexts.h"
#include "interp/SharedObjects.h"

#include "firmware/WizardState.h"

namespace quorvale
{

namespace
{

// The maker's site, where the firmware files can be downloaded by hand.
constexpr const char* firmwareSite = "www.quorvale.com";

// A step's instruction is the text before, its caption in double quotes, and the text after.
struct StepText
{
    const char* caption;
    const char* before;
    const char* after;
};

// Step 3 has no entry of its own: both functions return for it before indexing, so its null
// pointers are never read.
constexpr StepText stepTexts[] = {
    {"Connect", "Please connect your Quorvale device and click ",
     " button to create the connection."},
    {"Enter", "Click ", " button to enter into \"Firmware upgrade mode\"."},
    {"Activate", "Click ", " button to activate the \"Firmware upgrade mode\"."},
    {nullptr, nullptr, nullptr},
    {"Upgrade", "Click ", " to start the file upload process."},
};

constexpr int firmwareStep = 3;

} // namespace

juce::String stepButtonCaption(int step, bool online)
{
    if (step == firmwareStep)
        return online ? "Select Version" : "Load File";
    // The bounds check comes after the step-3 test; a step below 0 or from 5 up reads no table
    // entry.
    if (!juce::isPositiveAndBelow(step, wizardStepCount))
        return "Invalid Step";
    return stepTexts[step].caption;
}

juce::String stepInstruction(int step, bool online)
{
    if (step == firmwareStep)
    {
        if (online)
            return "Click \"Select Version\", the process will automatically \nsearch for the most "
                   "up to date firmware for your device \nat our server.";
        return juce::String("Download the latest firmware on \"") + firmwareSite +
               "\", then click the \"Load File\" button to browse the firmware file.";
    }
    if (!juce::isPositiveAndBelow(step, wizardStepCount))
        return {};

    const auto& text = stepTexts[step];
    // Example: step 4 gives Click "Upgrade" to start the file upload process.
    return juce::String(text.before) + "\"" + text.caption + "\"" + text.after;
}

juce::String stepLabel(int step)
{
    // Steps are counted from 0, labels from 1.
    return "Step " + juce::String(step + 1);
}

juce::String firmwareBaseTitle()
{
    // Repeat mode wins over tolerant mode; with three runs done the title reads "Firmware
    // Upgrade[3/20]", with no space before the bracket.
    if (repeatMode)
        return wizardText::title +
               juce::String::formatted("[%d/%d]", finishedRuns, repeatSeriesLength);
    if (tolerantMode)
        return juce::String(wizardText::title) + ".";
    return wizardText::title;
}

juce::String strcatAll(std::initializer_list<juce::StringRef> parts)
{
    juce::String joined;
    // Parts are appended in order; an empty list gives an empty string.
    for (const auto& part : parts)
        joined += part;
    return joined;
}

} // namespace quorvale
