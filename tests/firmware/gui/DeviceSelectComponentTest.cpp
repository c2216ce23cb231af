/*
 * Checks the device-choice panel against a simulated MIDI port list. It covers which output names
 * the panel lists and how it shows them, and which one it preselects for a product or for an
 * upgrade-port target. It also checks how long the upgrade-port search takes on the virtual clock,
 * what OK accepts, and when automatic mode presses OK. Each test fills a backend, builds the
 * panel, then reads its combo box, its getters and the recorded dialogs. Cases that need their own
 * port list create a local backend, which the panel reads while its scoped guard lives. The
 * fixture's clock stays on the fixture backend's scheduler.
 */
#include "firmware/gui/DeviceSelectComponent.h"
#include "firmware/WizardState.h"
#include "sim/SimMidiBackend.h"
#include "sim/VirtualClock.h"
#include "tests/support/gui/FindChild.h"
#include "tests/support/gui/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace
{

using nerrow::test::findChild;
using nerrow::test::ShownDialog;

// The tests treat this keyboard name as product 133: the panel maps the selected name to
// ProductId(133).
constexpr const char* keyboard = "Tessark 3S (Ambrel III)";
// The raw port name of a unit in upgrade mode. The panel lists it, and also its "2- " numbered
// form, under upgradeDisplay.
constexpr const char* upgradePort = "Quorvale firmware upgrade";
constexpr const char* upgradeDisplay = "Quorvale firmware upgrade manager";

class DeviceSelectComponentTest : public ::testing::Test
{
protected:
    // Both flags are globals read by every panel, so any value a test sets would otherwise carry
    // into the next test.
    DeviceSelectComponentTest()
    {
        quorvale::automaticMode = false;
        quorvale::tolerantMode = false;
    }

    void addOutputs(std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            backend.addOutputPort(name, nullptr);
    }

    // Returns the combo texts in item order, so a comparison checks the order as well as the
    // content.
    juce::StringArray items(quorvale::DeviceSelectComponent& panel)
    {
        auto* box = findChild<juce::ComboBox>(panel);
        juce::StringArray texts;
        for (int i = 0; i < box->getNumItems(); ++i)
            texts.add(box->getItemText(i));
        return texts;
    }

    // The synchronous notification makes the panel react to the change before the helper returns.
    // The ASSERT fails the test when no item had the text.
    void choose(quorvale::DeviceSelectComponent& panel, const juce::String& text)
    {
        auto* box = findChild<juce::ComboBox>(panel);
        for (int i = 0; i < box->getNumItems(); ++i)
            if (box->getItemText(i) == text)
                box->setSelectedItemIndex(i, juce::sendNotificationSync);
        ASSERT_EQ(box->getText(), text);
    }

    // Counts only boxes caught by the fixture's recorder, not those of a recorder made inside a
    // case.
    int warnings() { return (int) dialogs.ofKind(ShownDialog::Kind::messageBox).size(); }

    // Declaration order matters: the guard and the clock refer to this backend, so it is built
    // first and destroyed last. The clock runs on the backend's scheduler, so callbacks scheduled
    // with after() fire as virtual time passes.
    nerrow::sim::SimMidiBackend backend;
    nerrow::ScopedMidiPortBackend scopedPorts{backend};
    nerrow::sim::VirtualClock clock{&backend.getScheduler()};
    nerrow::ScopedClock scopedClock{clock};
    nerrow::test::RecordingDialogs dialogs;
};

TEST_F(DeviceSelectComponentTest, ListsOutputsByDisplayNameWithoutSystemPortsOrRepeats)
{
    // The blank name, the repeated keyboard and the system wavetable port are dropped. The "2- "
    // upgrade port is shown by its display name. The MIDIOUT2 wrapper and "microsoft thing" stay,
    // so the system-port filter does not remove every name sharing a word with it.
    addOutputs({"Microsoft GS Wavetable Synth", keyboard, "  ", keyboard,
                "2- Quorvale firmware upgrade", "MIDIOUT2 (Tessark 3S (Ambrel III))",
                "microsoft thing"});
    quorvale::DeviceSelectComponent panel(133, {});

    EXPECT_EQ(items(panel),
              juce::StringArray({keyboard, upgradeDisplay, "MIDIOUT2 (Tessark 3S (Ambrel III))",
                                 "microsoft thing"}));
    EXPECT_EQ(panel.getName(), "DeviceSelectComponent");
    EXPECT_EQ(panel.getWidth(), 300);
    EXPECT_EQ(panel.getHeight(), 200);
}

TEST_F(DeviceSelectComponentTest, DeviceChoicePreselectsTheProductsPortUnlessAUnitIsInUpgradeMode)
{
    struct Case
    {
        std::vector<const char*> outputs;
        int productId;
        juce::String selected;
    };
    // Product 133 preselects its own port. Product 134, whose port is absent, falls back to the
    // first item. An upgrade port in any letter case also makes the first item win over the
    // keyboard.
    const Case cases[] = {
        {{"Other Synth", keyboard}, 133, keyboard},
        {{"Other Synth", keyboard}, 134, "Other Synth"},
        {{"Other Synth", keyboard, upgradePort}, 133, "Other Synth"},
        {{"Other Synth", keyboard, "quorvale FIRMWARE upgrade"}, 133, "Other Synth"},
    };
    for (const auto& c : cases)
    {
        // The local backend replaces the fixture's port list for this case only. The fixture clock
        // still measures whether construction waited.
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        for (auto* name : c.outputs)
            caseBackend.addOutputPort(name, nullptr);

        const auto before = clock.nowMs();
        quorvale::DeviceSelectComponent panel(c.productId, {});

        EXPECT_EQ(panel.getSelectedDeviceName(), c.selected) << c.productId;
        EXPECT_EQ(clock.nowMs(), before) << "the device choice never waits";
    }
    EXPECT_EQ(warnings(), 0);
}

TEST_F(DeviceSelectComponentTest, SelectedProductIdComesFromTheSelectedName)
{
    addOutputs({"Other Synth", keyboard});
    quorvale::DeviceSelectComponent panel(133, {});
    EXPECT_EQ(panel.getSelectedProductId(), ProductId(133));

    // A name with no known product yields the default ProductId.
    choose(panel, "Other Synth");
    EXPECT_EQ(panel.getSelectedDeviceName(), "Other Synth");
    EXPECT_EQ(panel.getSelectedProductId(), ProductId());
}

TEST_F(DeviceSelectComponentTest, UpgradePortChoicePreselectsTheOnlyUpgradePortAtOnce)
{
    addOutputs({keyboard, "Other Synth", upgradePort});
    const auto before = clock.nowMs();
    // The target is given as the raw port name, but the preselection is the display name.
    quorvale::DeviceSelectComponent panel(133, upgradePort);

    EXPECT_EQ(panel.getSelectedDeviceName(), upgradeDisplay);
    EXPECT_EQ(clock.nowMs(), before);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(DeviceSelectComponentTest, UpgradePortChoiceWaitsForThePortToAppear)
{
    addOutputs({keyboard});
    // The port appears at 200 ms of virtual time but is found only at 300 ms, so the panel checks
    // at spaced tries rather than on each change.
    backend.after(200, [this] { backend.addOutputPort(upgradePort, nullptr); });
    const auto before = clock.nowMs();
    quorvale::DeviceSelectComponent panel(133, upgradePort);

    EXPECT_EQ(panel.getSelectedDeviceName(), upgradeDisplay);
    EXPECT_EQ(clock.nowMs() - before, 300.0);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(DeviceSelectComponentTest, UpgradePortChoiceWarnsAfterItsTriesAndSelectsTheFirstItem)
{
    // Zero or two upgrade ports both count as not found. All tries run (450 ms), one warning box
    // appears and the first item, the keyboard, stays selected.
    for (int upgradePorts : {0, 2})
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        caseBackend.addOutputPort(keyboard, nullptr);
        for (int i = 0; i < upgradePorts; ++i)
            caseBackend.addOutputPort(upgradePort, nullptr);
        // A recorder local to the case, so only this case's boxes are counted.
        nerrow::test::RecordingDialogs caseDialogs;

        const auto before = clock.nowMs();
        quorvale::DeviceSelectComponent panel(133, upgradePort);

        EXPECT_EQ(clock.nowMs() - before, 450.0) << upgradePorts;
        const auto boxes = caseDialogs.ofKind(ShownDialog::Kind::messageBox);
        ASSERT_EQ(boxes.size(), 1u) << upgradePorts;
        EXPECT_EQ(boxes[0].message, "Warning: Cannot find target unit!");
        EXPECT_EQ(boxes[0].title, "");
        EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ(panel.getSelectedDeviceName(), keyboard) << upgradePorts;
    }
}

TEST_F(DeviceSelectComponentTest, AnEmptyListSelectsNothing)
{
    quorvale::DeviceSelectComponent device(133, {});
    EXPECT_EQ(device.getSelectedDeviceName(), "");
    // With no ports, the plain device choice accepts the empty name, while the upgrade target
    // below refuses it.
    EXPECT_TRUE(device.confirmSelection()) << "the device choice accepts the empty name";

    quorvale::DeviceSelectComponent upgrade(133, upgradePort);
    EXPECT_EQ(upgrade.getSelectedDeviceName(), "");
    EXPECT_FALSE(upgrade.confirmSelection());
}

TEST_F(DeviceSelectComponentTest, OkAcceptsOnlyPortsAllowedForTheirUse)
{
    addOutputs({keyboard, upgradePort, "MIDIOUT2 (Tessark 3S (Ambrel III))", "Synth port 2",
                "Quorvale Midi Out"});
    struct Case
    {
        const char* target;
        const char* item;
        bool tolerant;
        bool accepted;
    };
    // Under a plain choice, the upgrade port and the MIDIOUT2 form need tolerant mode, and an
    // unknown "Synth port 2" is refused. Under an upgrade target, the upgrade port passes plainly,
    // the keyboard is refused even when tolerant, and "Quorvale Midi Out" passes only when
    // tolerant.
    const Case cases[] = {
        {"", keyboard, false, true},
        {"", upgradeDisplay, false, false},
        {"", upgradeDisplay, true, true},
        {"", "MIDIOUT2 (Tessark 3S (Ambrel III))", false, false},
        {"", "MIDIOUT2 (Tessark 3S (Ambrel III))", true, true},
        {"", "Synth port 2", false, false},
        {upgradePort, upgradeDisplay, false, true},
        {upgradePort, keyboard, false, false},
        {upgradePort, keyboard, true, false},
        {upgradePort, "Quorvale Midi Out", false, false},
        {upgradePort, "Quorvale Midi Out", true, true},
    };
    for (const auto& c : cases)
    {
        // Set before the panel is built. The fixture constructor clears it for the next test.
        quorvale::tolerantMode = c.tolerant;
        quorvale::DeviceSelectComponent panel(133, c.target);
        choose(panel, c.item);
        EXPECT_EQ(panel.confirmSelection(), c.accepted)
            << "target '" << c.target << "' item " << c.item << " tolerant " << c.tolerant;
    }
}

TEST_F(DeviceSelectComponentTest, OkRefusesAnUpgradePortWhileSeveralUnitsAreInUpgradeMode)
{
    struct Case
    {
        std::vector<const char*> outputs;
        bool accepted;
    };
    // An exact duplicate, the "2- " form and the "V1.00" form each count as a second unit in
    // upgrade mode. The MIDIOUT2 wrapper of the same name does not.
    const Case cases[] = {
        {{upgradePort, upgradePort}, false},
        {{upgradePort, "2- Quorvale firmware upgrade"}, false},
        {{upgradePort, "MIDIOUT2 (Quorvale firmware upgrade)"}, true},
        {{upgradePort, "Quorvale firmware upgrade V1.00"}, false},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        for (auto* name : c.outputs)
            caseBackend.addOutputPort(name, nullptr);
        nerrow::test::RecordingDialogs caseDialogs;

        quorvale::DeviceSelectComponent panel(133, upgradePort);
        choose(panel, upgradeDisplay);
        // Drops any warning the constructor showed when its search failed, so only the box from OK
        // is checked.
        caseDialogs.shown.clear();

        EXPECT_EQ(panel.confirmSelection(), c.accepted) << c.outputs[1];
        const auto boxes = caseDialogs.ofKind(ShownDialog::Kind::messageBox);
        if (c.accepted)
        {
            EXPECT_TRUE(boxes.empty());
        }
        else
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].message, "Connect ONLY the device you want to update.");
            EXPECT_EQ(boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
        }
    }
}

// The panel's automatic press can be observed only through the button, so a listener counts the
// clicks.
class ClickCounter : public juce::Button::Listener
{
public:
    void buttonClicked(juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST_F(DeviceSelectComponentTest, AutomaticModeClicksOkOnceTheTargetIsFound)
{
    quorvale::automaticMode = true;
    struct Case
    {
        std::vector<const char*> outputs;
        const char* target;
        int clicks;
    };
    // Automatic mode presses OK for a plain choice. For an upgrade target it presses only when
    // exactly one upgrade port is present; a missing or duplicated port gives no click.
    const Case cases[] = {
        {{keyboard}, "", 1},
        {{keyboard, upgradePort}, upgradePort, 1},
        {{keyboard}, upgradePort, 0},
        {{upgradePort, upgradePort}, upgradePort, 0},
    };
    for (const auto& c : cases)
    {
        nerrow::sim::SimMidiBackend caseBackend;
        nerrow::ScopedMidiPortBackend scoped(caseBackend);
        for (auto* name : c.outputs)
            caseBackend.addOutputPort(name, nullptr);

        quorvale::DeviceSelectComponent panel(133, c.target);
        ClickCounter counter;
        auto* ok = findChild<juce::TextButton>(panel, "OK");
        ok->addListener(&counter);
        EXPECT_EQ(counter.clicks, 0) << "the click waits for the modal loop";
        // The press is posted to the message loop, so the loop must run for it to arrive.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        EXPECT_EQ(counter.clicks, c.clicks) << c.target << " " << c.outputs.size();
        ok->removeListener(&counter);
    }
}

TEST_F(DeviceSelectComponentTest, LaysOutItsChildrenAtFixedPlaces)
{
    addOutputs({keyboard});
    quorvale::DeviceSelectComponent panel(133, {});

    // OK and Cancel sit edge to edge (90 + 100 = 190). Both end 10 px above the 200 px bottom (160
    // + 30 = 190).
    EXPECT_EQ(findChild<juce::ComboBox>(panel)->getBounds(), juce::Rectangle<int>(8, 76, 284, 24));
    EXPECT_EQ(findChild<juce::TextButton>(panel, "OK")->getBounds(),
              juce::Rectangle<int>(90, 160, 100, 30));
    EXPECT_EQ(findChild<juce::TextButton>(panel, "Cancel")->getBounds(),
              juce::Rectangle<int>(190, 160, 100, 30));
}

} // namespace
