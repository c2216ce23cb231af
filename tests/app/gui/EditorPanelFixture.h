/*
 * Builds the editor panel over the started service, with simulated MIDI ports and recorded
 * dialogs, and offers lookups for its boxes, captions, mapped control buttons and command buttons.
 * It also has helpers that drive and read combo boxes. Controls are located by position or
 * caption, so the lookups depend on the panel's layout. makePanel must run before any lookup, and
 * the panel is released before the base fixture tears the service down.
 */
#pragma once

#include "app/ContentComponent.h"
#include "app/KeyboardPorts.h"
#include "sim/SimMidiBackend.h"
#include "tests/app/StartedServiceFixture.h"
#include "tests/support/gui/FindChild.h"
#include "tests/support/gui/RecordingDialogs.h"

#include <memory>

// The editor panel over the prepared mapping core, with simulated MIDI ports and recorded
// dialogs. Boxes and captions are found where the panel lays them out.
class EditorPanelFixture : public StartedServiceFixture
{
protected:
    void SetUp() override
    {
        StartedServiceFixture::SetUp();
        // selectedDeviceName is shared across tests, so each test starts with none chosen.
        selectedDeviceName = {};
    }

    void TearDown() override
    {
        // The panel goes first, while the service the base fixture set up still exists.
        panel = nullptr;
        StartedServiceFixture::TearDown();
    }

    ContentComponent& makePanel()
    {
        panel = std::make_unique<ContentComponent>();
        return *panel;
    }

    // Fails through childWhere when no box sits exactly at (x, y); the editing boxes share the row
    // y = 408.
    MapComboBox& boxAt(int x, int y = 408) const
    {
        return nerrow::test::childWhere<MapComboBox>(
            *panel, [=](MapComboBox& box) { return box.getPosition() == juce::Point(x, y); },
            "box there");
    }

    CtModeComboBox& modeBox() const { return nerrow::test::childOf<CtModeComboBox>(*panel); }

    MapComboBox& modelBox() const { return boxAt(742, 16); }
    MapComboBox& typeBox() const { return boxAt(275); }
    MapComboBox& channelBox() const { return boxAt(415); }
    MapComboBox& numberBox() const { return boxAt(555); }
    MapComboBox& optionBox() const { return boxAt(785); }

    // The caption above the box, in the order type, message (number), option.
    juce::StringArray captions() const
    {
        juce::StringArray texts;
        // Caption x values match the box x values, 20 px higher at y = 388; a missing label is
        // skipped, so the result can hold fewer than four texts.
        for (int x : {275, 415, 555, 785})
            if (auto* label = nerrow::test::findChildWhere<juce::Label>(
                    *panel, [x](juce::Label& l) { return l.getPosition() == juce::Point(x, 388); }))
                texts.add(label->getText());
        return texts;
    }

    MixerSection& picture() const { return nerrow::test::childOf<MixerSection>(*panel); }

    MappableButton& control(int id) const
    {
        return nerrow::test::childWhere<MappableButton>(
            picture(), [id](MappableButton& button) { return button.getId() == id; },
            "button for the control");
    }

    juce::Button& command(const juce::String& caption) const
    {
        return nerrow::test::childOf<juce::Button>(*panel, caption);
    }

    // A click as the button delivers it, to its listeners, on the message loop.
    static void click(juce::Button& button)
    {
        button.triggerClick();
        // Runs the message loop for 20 ms so listeners notified asynchronously have run before the
        // test checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    void select(int id) const { click(control(id)); }

    // The user's choice of the item with this text.
    static void choose(juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText(i) == text)
            {
                // Synchronous notification, so the box's listeners have run when choose returns.
                box.setSelectedItemIndex(i, juce::sendNotificationSync);
                return;
            }
        // A missing item fails loudly instead of leaving the old selection in place.
        throw std::logic_error("no item " + text.toStdString());
    }

    static juce::StringArray items(const juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add(box.getItemText(i));
        return texts;
    }

    struct Shown
    {
        juce::String selectedText;
        bool enabled;
        bool operator==(const Shown& other) const
        {
            return selectedText == other.selectedText && enabled == other.enabled;
        }
        // Lets gtest print a mismatch as the quoted text followed by on or off.
        friend std::ostream& operator<<(std::ostream& out, const Shown& shown)
        {
            return out << '"' << shown.selectedText << "\" " << (shown.enabled ? "on" : "off");
        }
    };

    static Shown shown(const juce::ComboBox& box)
    {
        // With nothing selected the index is -1 and the text is empty.
        return {box.getSelectedItemIndex() >= 0 ? box.getItemText(box.getSelectedItemIndex())
                                                : juce::String(),
                box.isEnabled()};
    }

    juce::ValueTree controlTree(int id) const
    {
        return service().getCurrentMapping().getControlWithId(id);
    }

    nerrow::sim::SimMidiBackend backend;
    // Declared after backend, so it is built after it and destroyed before it.
    nerrow::ScopedMidiPortBackend scopedBackend{backend};
    nerrow::test::RecordingDialogs dialogs;
    std::unique_ptr<ContentComponent> panel;
};
