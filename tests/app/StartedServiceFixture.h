#pragma once

#include "app/MappableButton.h"
#include "core/ItemNames.h"
#include "core/Mapping.h"
#include "core/QuenPlus.h"
#include "platform/SettingsLocation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

// The mapping core as the application prepares it at start-up (names filled, default mapping,
// service object, settings loaded), with the settings file in a folder of the test's own.
class StartedServiceFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        fillProgramAndPitchItemNames();
        mapping = std::make_unique<Mapping>();
        ASSERT_NE(nullptr, QuenPlus::getInstance());
        QuenPlus::getInstance()->loadSettings();
    }

    void TearDown() override { QuenPlus::deleteInstance(); }

    static QuenPlus& service() { return *QuenPlus::getInstance(); }

    // A button bound to a control of the current mapping, as the keyboard picture binds it.
    static std::unique_ptr<MappableButton> boundButton(int id, ControlKind kind)
    {
        auto button = std::make_unique<MappableButton>();
        button->setKind(kind);
        button->bindToControl(service().getCurrentMapping().getControlWithId(id));
        return button;
    }

    nerrow::test::TempFolder folder;
    nerrow::ScopedSettingsFolder settingsFolder{folder.getFolder()};
    std::unique_ptr<Mapping> mapping;
};
