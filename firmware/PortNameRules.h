#pragma once

#include "core/ProductId.h"

#include <juce_core/juce_core.h>

// The rules the firmware wizard applies to MIDI port names. They follow the Windows naming, where
// a device lists its further ports as "MIDIOUT2 (name)", "MIDIIN2 (name)" and so on. Every rule
// reads the port list afresh, since devices come and go while the wizard runs.
namespace quorvale
{

// A device in upgrade mode lists its ports under a name holding this text.
inline constexpr const char* upgradeModePortText = "Quorvale firmware upgrade";
// How the wizard's lists show a port in upgrade mode.
inline constexpr const char* upgradeModeDisplayName = "Quorvale firmware upgrade manager";
// The maker's generic port name, matched ignoring case; the tolerant mode and the fallback of the
// device choice accept it.
inline constexpr const char* makerPortPattern = "QUORVALE*Midi*";

// The name holds the upgrade-mode text in exact case.
bool isUpgradeModePortName(const juce::String& name);

// devicePort false: the name is an accepted upgrade-mode port (tolerant is not looked at).
// devicePort true and tolerant: every port but the system's own.
// devicePort true, not tolerant: a device's first port only, not in upgrade mode, not the system's.
bool isListedMidiPort(const juce::String& name, bool devicePort, bool tolerant);

// The name as the lists show it: upgrade-mode ports under one common name.
juce::String getPortDisplayName(const juce::String& name);

// The outputs or inputs as listed, without duplicates and blank names, that isListedMidiPort
// accepts, in list order.
juce::StringArray getFilteredMidiPorts(bool outputs, bool devicePort, bool tolerant);
juce::StringArray getFilteredMidiPortsStrict(bool outputs, bool strict);
juce::StringArray getMidiPortDisplayNames(bool outputs, bool devicePort, bool tolerant);

// The output port behind a display name; the first upgrade-mode output for the upgrade-mode
// display name, empty when none is listed.
juce::String getPortNameForDisplayName(const juce::String& displayName);

// The number of outputs or inputs, as the system lists them, whose name contains the text
// ignoring case.
int countMidiPortsMatching(const juce::String& text, bool outputs);

// The number of outputs, as the system lists them, whose name contains the upgrade-mode text
// ignoring case; a unit's further ports count too. The wizard reads upgrade mode as entered or
// left by this count.
int countUpgradeModeOutputs();

// The index in getFilteredMidiPorts (outputs, true, true) of the first name containing the given
// one ignoring case; -1 when none does.
int indexOfMidiPort(const juce::String& name, bool outputs);

// The first of the names that belongs to the product; empty when none does.
juce::String findPortNameForProduct(ProductId productId, const juce::StringArray& names);

// Over the outputs: upgrade-mode ports x weight + ports of the product. The product's count stops
// at weight - 1, so that it never changes the quotient callers read the upgrade count from.
int countUpgradeAndTargetPorts(int productId, int weight);

// A port the wizard may open as a device's upgrade-mode port: one in upgrade mode, or, in the
// tolerant mode outside the automatic mode, also one under the maker's generic name.
class IsAcceptedUpgradePort
{
public:
    bool operator()(const juce::String& name) const;
};

inline constexpr IsAcceptedUpgradePort isAcceptedUpgradePort{};

// The number of units of a product among the outputs: ports identified as the product, leaving out
// the further ports ("MIDIOUT2 (name)") of a unit.
class CountUnitsWithProductId
{
public:
    int operator()(int productId) const;
};

inline constexpr CountUnitsWithProductId countUnitsWithProductId{};

// The number of units in upgrade mode among the outputs: upgrade-mode ports, leaving out the
// further ports ("MIDIOUT2 (name)") of a unit. Units that show the same name each count.
class CountUpgradeModeUnits
{
public:
    int operator()() const;
};

inline constexpr CountUpgradeModeUnits countUpgradeModeUnits{};

// Of the names, the product's port with the highest port number, the first of equal numbers; a
// port numbered -1 is never chosen. While no port of the product has been seen, and when the
// fallback is allowed, the last port under the maker's generic name stands in; empty when
// nothing fits.
class ChooseDeviceName
{
public:
    juce::String operator()(const juce::StringArray& names, int productId,
                            bool allowFallback) const;
};

inline constexpr ChooseDeviceName chooseDeviceName{};

// The number of a device's further port, "MIDIOUT2 (name)" giving 2; -1 when the character after
// "MIDIOUT" is no digit; 0 for any other name, a device's first port.
class PortNumberOfName
{
public:
    int operator()(const juce::String& name) const;
};

inline constexpr PortNumberOfName portNumberOfName{};

// The digit just before the first "." of a text, "V2.34" giving 2; 0 when there is no dot, the
// text starts with it, or the character before it is no digit.
class DigitBeforeFirstDot
{
public:
    int operator()(const juce::String& text) const;
};

inline constexpr DigitBeforeFirstDot digitBeforeFirstDot{};

} // namespace quorvale
