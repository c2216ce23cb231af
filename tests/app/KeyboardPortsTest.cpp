/*
 * Tests the port-name rules: which names count as supported keyboards or interfaces, how supported
 * outputs are listed from the simulated backend, which one counts as the connected keyboard, and
 * how product ids map to model indexes.
 */
#include "app/KeyboardPorts.h"
#include "sim/SimMidiBackend.h"

#include <gtest/gtest.h>

namespace
{

class KeyboardPortsTest : public testing::Test
{
protected:
    void addOutputs(std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            backend.addOutputPort(name, nullptr);
    }

    nerrow::sim::SimMidiBackend backend;
    // Declared after backend, so the simulated backend exists before it is installed and outlives
    // the scope that installs it.
    nerrow::ScopedMidiPortBackend scopedBackend{backend};
};

} // namespace

TEST(KeyboardPorts, RecognisesKeyboardAndInterfaceNamesInAnyCase)
{
    // Case does not matter, but the suffix does: "Tessark 8" and "Tessark 4X MIDI" fail, as does
    // "Quorvale Hub" without "MIDI".
    const std::pair<const char*, bool> cases[] = {
        {"Tessark 8S VST", true},
        {"tESSARK 4s vst", true},
        {"Tessark 3S (Ambrel III)", true},
        {"TESSARK 5S (AMBREL III) MIDI 1", true},
        {"QUORVALE MIDI Port", true},
        {"Quorvale Hub midi", true},
        {"Tessark 8", false},
        {"Tessark 4X MIDI", false},
        {"Quorvale Hub", false},
        {"Midi Through Port-0", false},
        {"", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isSupportedDeviceName(name), expected) << name;
}

TEST_F(KeyboardPortsTest, ListsSupportedOutputsOnceInSystemOrder)
{
    // Exact duplicates collapse to their first place, names differing only in case are both kept,
    // and the blank name and unsupported names drop out.
    addOutputs({"Midi Through Port-0", "Tessark 8S VST", "   ", "Tessark 8S VST", "TESSARK 8S VST",
                "Quorvale MIDI", "Tessark 8"});
    EXPECT_EQ(getSupportedDeviceNames(),
              juce::StringArray({"Tessark 8S VST", "TESSARK 8S VST", "Quorvale MIDI"}));
}

TEST_F(KeyboardPortsTest, ConnectedKeyboardSkipsSupportedNamesOfNoModel)
{
    EXPECT_EQ(findConnectedDeviceName(), "");
    // "Quorvale MIDI" is supported but maps to no model, so the first keyboard in system order
    // wins, here 8S over 3S.
    addOutputs({"Quorvale MIDI", "Tessark 8S (Ambrel III)", "Tessark 3S VST"});
    EXPECT_EQ(findConnectedDeviceName(), "Tessark 8S (Ambrel III)");
}

// Ids 133 to 137 give indexes 0 to 4; every id outside that range, below or above, falls back to
// index 0.
TEST(KeyboardPorts, ModelIndexForProductIds)
{
    // clang-format off
    const std::pair<int, int> cases[] = {
        {133,  0},
        {134,  1},
        {135,  2},
        {136,  3},
        {137,  4},
        {0,    0},
        {132,  0},
        {138,  0},
        {2000, 0},
    };
    // clang-format on
    for (const auto& [productId, index] : cases)
        EXPECT_EQ(modelIndexForProductId(productId), index) << productId;
}
