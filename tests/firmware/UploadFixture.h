#pragma once

#include "firmware/WizardState.h"
#include "platform/Clock.h"
#include "platform/MidiPorts.h"
#include "sim/SimMidiBackend.h"
#include "sim/SimUpgradeableDevice.h"
#include "sim/VirtualClock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvale::test
{

using nerrow::sim::SimUpgradeableDevice;

// Simulated ports on virtual time, with one device already in upgrade mode, and firmware files
// made on demand.
class UploadFixture : public ::testing::Test
{
protected:
    static constexpr const char* upgradePort = "Quorvale firmware upgrade";

    UploadFixture() { osVersionLevel = currentOsVersionLevel(); }

    static SimUpgradeableDevice::Settings
    unitInUpgradeMode(const juce::String& upgradeName = upgradePort)
    {
        SimUpgradeableDevice::Settings settings;
        settings.outputName = "Tessark 4S (Ambrel III)";
        settings.inputName = "Tessark 4S (Ambrel III)";
        settings.upgradeOutputName = upgradeName;
        settings.upgradeInputName = upgradeName;
        settings.startInUpgradeMode = true;
        return settings;
    }

    // Bytes that differ from block to block and from the padding.
    static std::vector<std::uint8_t> makeImage(size_t size)
    {
        std::vector<std::uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (std::uint8_t)((i * 7 + i / 512) % 251);
        return bytes;
    }

    juce::File writeFile(const std::vector<std::uint8_t>& bytes,
                         const juce::String& name = "image.bin")
    {
        auto file = temp.getChildFile(name);
        file.replaceWithData(bytes.data(), bytes.size());
        return file;
    }

    // The image as the device must rebuild it: whole blocks, the last one padded with 0xFF.
    static std::vector<std::uint8_t> padded(std::vector<std::uint8_t> bytes)
    {
        bytes.resize((bytes.size() + 511) / 512 * 512, 0xFF);
        return bytes;
    }

    nerrow::sim::SimMidiBackend backend;
    nerrow::sim::VirtualClock clock{&backend.getScheduler()};
    nerrow::ScopedClock scopedClock{clock};
    nerrow::ScopedMidiPortBackend scopedPorts{backend};
    nerrow::test::TempFolder temp;
};

} // namespace quorvale::test
