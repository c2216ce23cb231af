#pragma once

#include "app/ContentComponent.h"
#include "app/KeyboardPorts.h"
#include "sim/SimMidiBackend.h"
#include "tests/app/ServiceFixture.h"
#include "tests/support/gui/RecordingDialogs.h"

#include <memory>

// The editor panel over the prepared mapping core, with simulated MIDI ports and recorded
// dialogs. Boxes and captions are found where the panel lays them out.
class EditorPanelFixture : public ServiceFixture
{
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        selectedDeviceName = {};
    }

    void TearDown() override
    {
        panel = nullptr;
        ServiceFixture::TearDown();
    }

    ContentComponent& makePanel()
    {
        panel = std::make_unique<ContentComponent>();
        return *panel;
    }

    MapComboBox& boxAt(int x, int y = 408) const
    {
        for (auto* child : panel->getChildren())
            if (auto* box = dynamic_cast<MapComboBox*>(child))
                if (box->getX() == x && box->getY() == y)
                    return *box;
        throw std::logic_error("no box there");
    }

    CtModeComboBox& modeBox() const
    {
        for (auto* child : panel->getChildren())
            if (auto* box = dynamic_cast<CtModeComboBox*>(child))
                return *box;
        throw std::logic_error("no mode box");
    }

    MapComboBox& modelBox() const { return boxAt(742, 16); }
    MapComboBox& typeBox() const { return boxAt(275); }
    MapComboBox& channelBox() const { return boxAt(415); }
    MapComboBox& numberBox() const { return boxAt(555); }
    MapComboBox& optionBox() const { return boxAt(785); }

    // The caption above the box, in the order type, message (number), option.
    juce::StringArray captions() const
    {
        juce::StringArray texts;
        for (int x : {275, 415, 555, 785})
            for (auto* child : panel->getChildren())
                if (auto* label = dynamic_cast<juce::Label*>(child))
                    if (label->getX() == x && label->getY() == 388)
                        texts.add(label->getText());
        return texts;
    }

    MixerSection& picture() const
    {
        for (auto* child : panel->getChildren())
            if (auto* mixer = dynamic_cast<MixerSection*>(child))
                return *mixer;
        throw std::logic_error("no keyboard picture");
    }

    MappableButton& control(int id) const
    {
        for (auto* child : picture().getChildren())
            if (auto* button = dynamic_cast<MappableButton*>(child))
                if (button->getId() == id)
                    return *button;
        throw std::logic_error("no button for the control");
    }

    juce::Button& command(const juce::String& caption) const
    {
        for (auto* child : panel->getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child))
                if (button->getButtonText() == caption)
                    return *button;
        throw std::logic_error("no such command");
    }

    // A click as the button delivers it, to its listeners, on the message loop.
    static void click(juce::Button& button)
    {
        button.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    void select(int id) const { click(control(id)); }

    // The user's choice of the item with this text.
    static void choose(juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText(i) == text)
            {
                box.setSelectedItemIndex(i, juce::sendNotificationSync);
                return;
            }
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
        friend std::ostream& operator<<(std::ostream& out, const Shown& shown)
        {
            return out << '"' << shown.selectedText << "\" " << (shown.enabled ? "on" : "off");
        }
    };

    static Shown shown(const juce::ComboBox& box)
    {
        return {box.getSelectedItemIndex() >= 0 ? box.getItemText(box.getSelectedItemIndex())
                                                : juce::String(),
                box.isEnabled()};
    }

    juce::ValueTree controlTree(int id) const
    {
        return service().getCurrentMapping().getControlWithId(id);
    }

    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend scopedBackend{backend};
    nerrow::test::RecordingDialogs dialogs;
    std::unique_ptr<ContentComponent> panel;
};
