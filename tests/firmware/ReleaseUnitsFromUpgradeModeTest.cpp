#include "firmware/ReleaseUnitsFromUpgradeMode.h"
#include "tests/firmware/UploadFixture.h"

#include <memory>

using namespace quorvale;
using nerrow::sim::SimUpgradeableDevice;
using quorvale::test::UploadFixture;

namespace
{

class ReleaseUnitsFromUpgradeModeTest : public UploadFixture
{
protected:
    std::unique_ptr<SimUpgradeableDevice> addUnit(const juce::String& upgradeName = upgradePort)
    {
        return std::make_unique<SimUpgradeableDevice>(backend, unitInUpgradeMode(upgradeName));
    }
};

// The bytes of the reset packet as 17 Note Ons after the start marker.
juce::String resetSequence()
{
    return "ef 7f 7f" + juce::String::repeatedString(" 9f 05 05", 10) +
           " 9f 01 0d 9f 00 03 9f 00 00 9f 04 09 9f 00 02 9f 00 00 9f 0b 0d";
}

juce::String bytesOf(const std::vector<SimUpgradeableDevice::ReceivedMessage>& messages)
{
    juce::StringArray bytes;
    for (const auto& received : messages)
        bytes.add(juce::String::toHexString(received.message.getRawData(),
                                            received.message.getRawDataSize()));
    return bytes.joinIntoString(" ");
}

} // namespace

TEST_F(ReleaseUnitsFromUpgradeModeTest, EveryUnitInUpgradeModeGetsTheResetSequenceWithItsPauses)
{
    // A blank name first and a normal port between the units: positions are the system's own.
    backend.addOutputPort("", nullptr);
    auto first = addUnit("2- Quorvale firmware upgrade");
    SimUpgradeableDevice normal(backend, "Tessark 3S (Ambrel III)");
    auto second = addUnit();

    const auto start = clock.nowMs();
    releaseUnitsFromUpgradeMode();

    for (auto* unit : {first.get(), second.get()})
    {
        const auto received = unit->getReceived();
        EXPECT_EQ(bytesOf(received), resetSequence());
        ASSERT_EQ(received.size(), 18u);
        for (size_t i = 1; i < received.size(); ++i)
            EXPECT_EQ(received[i].timeMs - received[i - 1].timeMs, 1.0) << i;
        EXPECT_FALSE(unit->isInUpgradeMode());
        EXPECT_EQ(unit->getProtocolErrors(), juce::StringArray());
    }
    EXPECT_TRUE(normal.getReceived().empty());
    EXPECT_EQ(clock.nowMs() - start, 2 * 18 + 50);
    EXPECT_EQ(backend.getOpenOutputCount(), 0);
}

TEST_F(ReleaseUnitsFromUpgradeModeTest, EveryOneOfManyUnitsIsReset)
{
    // More than the nine an old list had room for; the first ones leave, and their ports go from
    // the list, while the later ones still wait for their reset.
    std::vector<std::unique_ptr<SimUpgradeableDevice>> units;
    for (int i = 0; i < 12; ++i)
        units.push_back(addUnit());

    releaseUnitsFromUpgradeMode();

    for (auto& unit : units)
        EXPECT_TRUE(unit->wasReset());
}

TEST_F(ReleaseUnitsFromUpgradeModeTest, WithoutUnitsInUpgradeModeSendsNothingAndStillWaits)
{
    SimUpgradeableDevice normal(backend, "Tessark 3S (Ambrel III)");
    backend.addOutputPort("quorvale FIRMWARE upgrade", nullptr); // other letter case: not one

    const auto start = clock.nowMs();
    releaseUnitsFromUpgradeMode();

    EXPECT_EQ(clock.nowMs() - start, 50);
    EXPECT_TRUE(normal.getReceived().empty());
    EXPECT_EQ(backend.getOpenOutputCount(), 0);
}
