#pragma once

#include "core/DawMode.h"

#include <juce_data_structures/juce_data_structures.h>

// One mode's mapping: a "map" tree with "mode" (short name), "name" (display name) and a
// "controls" child holding one "control" per control id. It is a reference to shared tree data,
// like the ValueTree it holds: copies and wraps see the same tree. It is also a mapping file's
// content. JUCE's ValueTree cannot be derived from, so a Mapping holds one and nothing else, and
// converts to it wherever a tree is wanted.
class Mapping
{
public:
    // A Cubase mapping with the factory contents; restores the device tables.
    Mapping();

    // A mapping of the mode with its factory contents; restores the device tables for the mode.
    explicit Mapping(DawMode mode);

    // Wraps a tree; builds and restores nothing.
    explicit Mapping(const juce::ValueTree& tree);

    // The mode named by "mode"; absent or unknown names are Cubase.
    DawMode getMode() const;

    // Child i of "controls"; invalid when there is none.
    juce::ValueTree getControl(int index) const;

    // The first control whose "id" is the id; invalid when none is.
    juce::ValueTree getControlWithId(int id) const;

    // Appends each control to the array of its kind (those without a kind to the buttons), each
    // array then sorted by id.
    void getControlsByKind(juce::Array<juce::ValueTree>& buttons,
                           juce::Array<juce::ValueTree>& pedalsAndWheels,
                           juce::Array<juce::ValueTree>& jogWheels,
                           juce::Array<juce::ValueTree>& faders,
                           juce::Array<juce::ValueTree>& pianos) const;

    // Appends all controls, sorted by id.
    void getSortedControls(juce::Array<juce::ValueTree>& controls) const;

    // Always 35, whatever the tree holds.
    int getNumControls() const;

    // Makes "mode" Cubase and "controls" the 35 default controls.
    void createDefaultControls();

    // Restores the device tables for the mapping's mode and rewrites each present control's
    // "type", "chan" and "value" (and "sustain" of 32, "clockwise" of 18 and 20) from them.
    void restoreDefaults();
    void reset();

    // A temporary Mapping gives its tree by value, so no reference outlives it.
    operator juce::ValueTree&() & noexcept { return tree; }
    operator const juce::ValueTree&() const& noexcept { return tree; }
    operator juce::ValueTree() && noexcept { return tree; }
    juce::ValueTree& getTree() & noexcept { return tree; }
    const juce::ValueTree& getTree() const& noexcept { return tree; }
    juce::ValueTree getTree() && noexcept { return tree; }

    // The tree operations used on maps.
    bool isValid() const noexcept { return tree.isValid(); }
    bool hasType(const juce::Identifier& type) const noexcept { return tree.hasType(type); }
    bool hasProperty(const juce::Identifier& name) const { return tree.hasProperty(name); }
    const juce::var& operator[](const juce::Identifier& name) const { return tree[name]; }
    const juce::var& getProperty(const juce::Identifier& name) const
    {
        return tree.getProperty(name);
    }
    juce::ValueTree& setProperty(const juce::Identifier& name, const juce::var& newValue,
                                 juce::UndoManager* undoManager)
    {
        return tree.setProperty(name, newValue, undoManager);
    }
    juce::ValueTree getChildWithName(const juce::Identifier& type) const
    {
        return tree.getChildWithName(type);
    }
    std::unique_ptr<juce::XmlElement> createXml() const { return tree.createXml(); }

private:
    juce::ValueTree tree;
};
