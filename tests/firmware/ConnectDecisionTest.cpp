/*
 * Table-driven test of quorvale::decideOnChosenDevice. Each row gives the MIDI output ports that
 * exist, the chosen port name and the two global flags, then checks the outcome, the product id
 * and the error text. The product id is checked only when the outcome is chosen. Every call passes
 * launch product 134 and previous product 186, so the rows show which of the two, or the id read
 * from the name, ends up in the decision.
 */
#include "firmware/ConnectDecision.h"
#include "core/ProductCatalogue.h"
#include "firmware/WizardState.h"
#include "sim/SimMidiBackend.h"

#include <gtest/gtest.h>

namespace
{

using Outcome = quorvale::ConnectDecision::Outcome;

// The chosen port's name; getProductIdFromName gives it product 133, as the "any product" row
// expects.
constexpr const char* keyboard = "Tessark 3S (Ambrel III)";
constexpr const char* upgradePort = "Quorvale firmware upgrade";
// The expected error texts are compared verbatim with decision.errorText. Rows with no error
// expect an empty string.
constexpr const char* onlyOne = "Connect ONLY the device you want to update.";
constexpr const char* unknown = "This device may be not able to be upgraded by this software.";
constexpr const char* otherProduct = "The current Wrem cannot upgrade for this device.";

// One row of the decision. tolerant and anyProduct are copied into quorvale::tolerantMode and
// quorvale::acceptAnyProduct before the call.
struct Case
{
    const char* what;
    std::vector<const char*> outputs;
    const char* chosen;
    bool tolerant;
    bool anyProduct;
    Outcome outcome;
    // Checked only for Outcome::chosen. For example, an unknown upgrade port gives 186 with
    // anyProduct set and 134 without it.
    int productId;
    const char* text;
};

// Opened for product 134 (launch), whose previous product is 186.
const Case cases[] = {
    {"unknown upgrade port, tolerant, two upgrade ports",
     {upgradePort, "2- Quorvale firmware upgrade"},
     upgradePort,
     true,
     true,
     Outcome::refused,
     0,
     onlyOne},
    {"unknown upgrade port, tolerant, any product",
     {upgradePort},
     upgradePort,
     true,
     true,
     Outcome::chosen,
     186,
     ""},
    {"unknown upgrade port, tolerant, launch product only",
     {upgradePort},
     upgradePort,
     true,
     false,
     Outcome::chosen,
     134,
     ""},
    {"unknown upgrade port, not tolerant",
     {upgradePort},
     upgradePort,
     false,
     true,
     Outcome::askToLeave,
     0,
     ""},
    {"maker's port, tolerant",
     {"Quorvale Midi Out"},
     "Quorvale Midi Out",
     true,
     true,
     Outcome::chosen,
     186,
     ""},
    {"maker's port, not tolerant",
     {"Quorvale Midi Out"},
     "Quorvale Midi Out",
     false,
     true,
     Outcome::refused,
     0,
     unknown},
    {"unknown port", {"Other Synth"}, "Other Synth", true, true, Outcome::refused, 0, unknown},
    {"no port at all", {}, "", false, true, Outcome::refused, 0, unknown},
    {"product while a unit is in upgrade mode",
     {keyboard, upgradePort},
     keyboard,
     false,
     true,
     Outcome::askToLeave,
     0,
     ""},
    {"product while a unit is in upgrade mode in other letter case",
     {keyboard, "quorvale FIRMWARE upgrade"},
     keyboard,
     false,
     true,
     Outcome::askToLeave,
     0,
     ""},
    {"product with a further port",
     {keyboard, "MIDIOUT2 (Tessark 3S (Ambrel III))"},
     keyboard,
     false,
     true,
     Outcome::refused,
     0,
     onlyOne},
    {"any product", {keyboard, "Other Synth"}, keyboard, false, true, Outcome::chosen, 133, ""},
    {"launch product only, another product",
     {keyboard},
     keyboard,
     false,
     false,
     Outcome::refused,
     0,
     otherProduct},
    {"launch product only, the launch product",
     {"Tessark 4S (Ambrel III)"},
     "Tessark 4S (Ambrel III)",
     false,
     false,
     Outcome::chosen,
     134,
     ""},
    {"launch product only, twice",
     {"Tessark 4S (Ambrel III)", "Tessark 4S (Ambrel III)"},
     "Tessark 4S (Ambrel III)",
     false,
     false,
     Outcome::refused,
     0,
     onlyOne},
};

} // namespace

TEST(ConnectDecision, EveryRowOfTheDecision)
{
    for (const auto& c : cases)
    {
        // A new backend for each row, so ports added for an earlier row never appear in a later
        // one.
        nerrow::sim::SimMidiBackend backend;
        nerrow::ScopedMidiPortBackend scoped(backend);
        for (auto* name : c.outputs)
            backend.addOutputPort(name, nullptr);
        // Both globals are set for every row, so the result of one row never depends on the rows
        // before it. They are left set after the loop.
        quorvale::tolerantMode = c.tolerant;
        quorvale::acceptAnyProduct = c.anyProduct;

        // An unknown name such as "Other Synth" gets valueOrNone() rather than an id, and the row
        // then expects a refusal with the unknown-device text.
        const auto decision = quorvale::decideOnChosenDevice(
            c.chosen, getProductIdFromName(c.chosen).valueOrNone(), 134, 186);

        EXPECT_EQ(decision.outcome, c.outcome) << c.what;
        if (c.outcome == Outcome::chosen)
        {
            EXPECT_EQ(decision.productId, c.productId) << c.what;
        }
        // Compared for every outcome, so chosen and askToLeave rows also prove that no error text
        // was set.
        EXPECT_EQ(decision.errorText, c.text) << c.what;
    }
}
