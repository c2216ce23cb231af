/*
 * Handles the panel's commands: the five command buttons, clicks on the keyboard picture's
 * controls, the R and F1 keys and a click on the logo. It also runs the device, send, load and
 * save actions, all through the shared QuenPlus instance. Dialogs and file choosers go through
 * nerrow::dialogs(). The About dialog is launched without waiting, while the device chooser runs
 * modally so its choice can be read afterwards.
 */
#include "app/ContentComponent.h"
#include "interp/SharedObjects.h"

#include "app/AboutComponent.h"
#include "app/DeviceSelectComponent.h"
#include "app/KeyboardPorts.h"
#include "core/ProductCatalogue.h"
#include "core/QuenPlus.h"
#include "firmware/gui/RunWizardDialogModal.h"
#include "platform/gui/Dialogs.h"

namespace
{

const char* const mappingFilePattern = "*.wrem";

// Used both for failures and for plain results such as "Done!"; the call returns without waiting
// for the box to close.
void showWarning(const juce::String& title, const juce::String& message)
{
    nerrow::dialogs().showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message, {},
                                          nullptr);
}

} // namespace

void ContentComponent::buttonClicked(juce::Button* button)
{
    // Command buttons are matched by address first. Any other button that is a MappableButton is
    // one of the keyboard picture's controls and becomes the selected one.
    if (button == &connectButton)
        connectToDevice();
    else if (button == &sendButton)
        sendData();
    else if (button == &loadButton)
        loadFile();
    else if (button == &saveButton)
        saveFile();
    else if (button == &firmwareButton)
        openFirmwareUpgrade();
    else if (auto* control = dynamic_cast<MappableButton*>(button))
        selectControl(control);
}

bool ContentComponent::keyPressed(const juce::KeyPress& key)
{
    const int keyCode = key.getKeyCode();
    if (keyCode == 'R' || keyCode == 'r')
    {
        // Resets the whole current mapping, then rebinds the picture's buttons and the selected
        // control's boxes to it.
        QuenPlus::getInstance()->getCurrentMapping().reset();
        refreshControls();
    }
    else if (keyCode == juce::KeyPress::F1Key)
    {
        showAboutDialog();
    }
    // Every key goes on to the main window, which quits on Escape.
    return juce::Component::keyPressed(key);
}

void ContentComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!getLogoBounds().contains(event.position.roundToInt()))
        return;
    // The bubble is cleared before the dialog opens, so it does not stay drawn over the logo.
    logoHovered = false;
    repaint();
    showAboutDialog();
}

void ContentComponent::showAboutDialog()
{
    juce::DialogWindow::LaunchOptions options;
    // The dialog owns the content and deletes it when it closes; launchAsync returns at once.
    options.content.setOwned(new AboutComponent());
    options.dialogTitle = "About " NERROW_PRODUCT_NAME;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;
    nerrow::dialogs().launchAsync(options);
}

void ContentComponent::openFirmwareUpgrade()
{
    quorvale::runWizardDialogModal(QuenPlus::getInstance()->getPid(), this, true, true, 0);
}

void ContentComponent::adoptProductId(int productId)
{
    // An id outside the supported set leaves the product id, picture and model box unchanged.
    if (!isSupportedProductId(productId))
        return;
    QuenPlus::getInstance()->setPid(productId);
    const int modelIndex = modelIndexForProductId(productId);
    showModelPicture(modelIndex);
    // Set without notification, so comboBoxChanged does not set the product id a second time.
    modelBox.setSelectedItemIndex(modelIndex, juce::dontSendNotification);
}

void ContentComponent::connectToDevice()
{
    // The chooser preselects the first connected keyboard when none is chosen yet.
    if (selectedDeviceName.isEmpty())
        selectedDeviceName = findConnectedDeviceName();

    auto chooser = std::make_unique<DeviceSelectComponent>();
    juce::DialogWindow::LaunchOptions options;
    // Not owned by the dialog, so the chooser outlives runModal and its selected name can still be
    // read. The unique_ptr deletes it when this method returns.
    options.content.setNonOwned(chooser.get());
    options.dialogTitle = "Select your device";
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // A positive modal result is taken as confirmation; only then does the service get the new
    // output device name.
    if (nerrow::dialogs().runModal(options) > 0)
        QuenPlus::getInstance()->setOutputDeviceName(chooser->getSelectedDeviceName());

    // The chooser may have changed the name even when it was cancelled.
    adoptProductId(getProductIdFromName(selectedDeviceName).valueOrNone());
}

void ContentComponent::sendData()
{
    auto& service = *QuenPlus::getInstance();
    // With no device chosen, sending first picks the connected keyboard and takes its product id,
    // then hands the name to the service.
    if (selectedDeviceName.isEmpty())
    {
        selectedDeviceName = findConnectedDeviceName();
        adoptProductId(getProductIdFromName(selectedDeviceName).valueOrNone());
    }
    service.setOutputDeviceName(selectedDeviceName);

    const auto result = service.sendMapping();
    showWarning("Send Mapping", result.failed() ? result.getErrorMessage() : "Done!");
}

void ContentComponent::loadFile()
{
    const auto file = nerrow::dialogs().browseForFileToOpen("Load Mapping", {}, mappingFilePattern);
    // A default File means the chooser was cancelled.
    if (file == juce::File())
        return;

    auto& service = *QuenPlus::getInstance();
    const auto result = service.loadMapping(file);
    // The boxes follow the loaded mode and product id without notification. The controls are
    // refreshed even after a failed load, so they show whatever mapping the service now holds.
    modeBox.setSelectedItemIndex(service.getCurrentMapping().getMode(), juce::dontSendNotification);
    modelBox.setSelectedItemIndex(modelIndexForProductId(service.getPid()),
                                  juce::dontSendNotification);
    refreshControls();

    // A file that is no mapping must not pass for loaded.
    if (result.failed())
        showWarning("Load Mapping", result.getErrorMessage());
}

void ContentComponent::saveFile()
{
    const auto file =
        nerrow::dialogs().browseForFileToSave("Save Mapping", {}, mappingFilePattern, true);
    if (file == juce::File())
        return;

    // A mapping that did not reach the disk must not pass for saved.
    const auto result = QuenPlus::getInstance()->saveMapping(file);
    if (result.failed())
        showWarning("Save Mapping", result.getErrorMessage());
}
