#pragma once

#include "core/MappingKeys.h"
#include "core/QuenPlus.h"
#include "core/QuenPlusImpl.h"
#include "platform/SettingsLocation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

// A run of the service with its settings in a folder of the test's own. Each test runs in a
// process of its own, so the service is created at most once in it.
class ServiceSettingsFixture : public testing::Test
{
protected:
    void TearDown() override { QuenPlus::deleteInstance(); }

    juce::File settingsFile() const { return temp.getChildFile("Quorvale/Nerrow/Nerrow.conf"); }
    // Where a settings file that could not be read is kept.
    juce::File keptFile() const { return settingsFile().getSiblingFile("Nerrow.conf.unreadable"); }

    static juce::PropertiesFile::Options settingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Nerrow";
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        return options;
    }

    // What an earlier run left: "modes" holding the given XML text, in the given form.
    void storeSettings(const juce::String& modesText,
                       juce::PropertiesFile::StorageFormat form =
                           juce::PropertiesFile::storeAsCompressedBinary) const
    {
        auto options = settingsOptions();
        options.storageFormat = form;
        juce::PropertiesFile file(settingsFile(), options);
        file.setValue("modes", modesText);
        ASSERT_TRUE(file.save());
    }

    // The modes tree in the settings file, as the next run reads it.
    juce::ValueTree storedModes() const
    {
        juce::PropertiesFile file(settingsFile(), settingsOptions());
        const auto xml = file.getXmlValue("modes");
        return xml != nullptr ? juce::ValueTree::fromXml(*xml) : juce::ValueTree();
    }

    // The default modes tree of a first run, as XML text, for editing before storing it.
    static juce::String defaultModesText(const std::function<void(juce::ValueTree&)>& edit = {})
    {
        QuenPlus::getInstance();
        QuenPlus::Impl fresh;
        if (edit)
            edit(fresh.modes);
        return fresh.modes.toXmlString();
    }

    static QuenPlus& service() { return *QuenPlus::getInstance(); }

    // Loads the stored settings file, which the service cannot read: the defaults stand, and at
    // exit the file is kept beside the new one as it was. whileLoaded checks more before the exit.
    void expectDefaultsAndTheFileKept(const std::function<void()>& whileLoaded = {})
    {
        juce::MemoryBlock before;
        ASSERT_TRUE(settingsFile().loadFileAsData(before));

        service().loadSettings();
        EXPECT_EQ(service().getCurrentMode().getValue(), 1);
        EXPECT_EQ(service().getPid(), 133);
        if (whileLoaded)
            whileLoaded();
        QuenPlus::deleteInstance();

        juce::MemoryBlock kept;
        ASSERT_TRUE(keptFile().loadFileAsData(kept));
        EXPECT_TRUE(kept == before);
        EXPECT_EQ(storedModes().getNumChildren(), 11);
    }

    nerrow::test::TempFolder temp;
    nerrow::ScopedSettingsFolder settingsFolder{temp.getFolder()};
};
