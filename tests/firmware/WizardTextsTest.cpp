/*
 * Tests the wizard's fixed texts: the button caption and instruction for each step and online
 * mode, the window title built from shared mode flags and a run count, and the set of ids treated
 * as a special product family.
 */
#include "firmware/WizardTexts.h"
#include "firmware/WizardState.h"

#include <gtest/gtest.h>

using namespace quorvale;

TEST(WizardTexts, StepCaptionsAndInstructions)
{
    const struct
    {
        // Only step 3 changes with online mode. Steps outside 0 to 4 give "Invalid Step" and an
        // empty instruction in either mode.
        int step;
        bool online;
        const char* caption;
        const char* instruction;
    } cases[] = {
        {0, true, "Connect",
         "Please connect your Quorvale device and click \"Connect\" button to create the "
         "connection."},
        {1, false, "Enter", "Click \"Enter\" button to enter into \"Firmware upgrade mode\"."},
        {2, true, "Activate",
         "Click \"Activate\" button to activate the \"Firmware upgrade mode\"."},
        {3, true, "Select Version",
         "Click \"Select Version\", the process will automatically \nsearch for the most up to "
         "date firmware for your device \nat our server."},
        {3, false, "Load File",
         "Download the latest firmware on \"www.quorvale.com\", then click the \"Load File\" "
         "button to browse the firmware file."},
        {4, false, "Upgrade", "Click \"Upgrade\" to start the file upload process."},
        {5, true, "Invalid Step", ""},
        {-1, false, "Invalid Step", ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(stepButtonCaption(c.step, c.online), c.caption);
        EXPECT_EQ(stepInstruction(c.step, c.online), c.instruction);
    }
}

TEST(WizardTexts, BaseTitleShowsRepeatCountBeforeTolerantMode)
{
    const struct
    {
        bool repeat;
        bool tolerant;
        int runs;
        const char* title;
    } cases[] = {
        {false, false, 0, "Firmware Upgrade"},
        {false, true, 0, "Firmware Upgrade."},
        {true, false, 3, "Firmware Upgrade[3/20]"},
        {true, true, 12, "Firmware Upgrade[12/20]"},
    };

    for (const auto& c : cases)
    {
        // The flags are shared state, set per row. Repeat mode appends the run count out of 20 and
        // then tolerance adds nothing. Otherwise tolerance appends a dot.
        repeatMode = c.repeat;
        tolerantMode = c.tolerant;
        finishedRuns = c.runs;
        EXPECT_EQ(firmwareBaseTitle(), c.title);
    }
}

TEST(WizardTexts, SpecialFamilyProducts)
{
    // Membership is by exact id: 2050 and 2052 are in, while 2048 and 2054 are out.
    for (int id : {74, 75, 99, 157, 158, 171, 186, 187, 324, 2050, 2052})
        EXPECT_TRUE(isSpecialFamilyProduct(id)) << id;
    for (int id : {0, 94, 133, 137, 2000, 2048, 2054})
        EXPECT_FALSE(isSpecialFamilyProduct(id)) << id;
}
