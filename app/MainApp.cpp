#include "app/MainApp.h"
#include "interp/SharedObjects.h"

#include "app/MainWindow.h"
#include "core/ItemNames.h"
#include "core/QuenPlus.h"
#include "platform/gui/ModalWindowStack.h"
#include "platform/gui/UnchangedConfigureFilter.h"

#include <iostream>

namespace
{

// How long a later start tries to reach an instance that is itself still starting.
constexpr int handOverTimeoutMs = 3000;

} // namespace

MainApp::MainApp() = default;

MainApp::~MainApp() = default;

const juce::String MainApp::getApplicationName()
{
    return "Tessark S (Ambrel III) Wrem";
}

const juce::String MainApp::getApplicationVersion()
{
    return juce::String("V") + "1.19";
}

bool MainApp::moreThanOneInstanceAllowed()
{
    return false;
}

void MainApp::initialise(const juce::String&)
{
    // JUCE has made the single-instance test before this runs; a second test would assert and
    // drop the lock for a moment, so that two starts at once could both quit.
    initialised = true;
    // Without a display JUCE has no screen to place the window on and would crash; nothing has
    // been loaded yet, so nothing is saved on the way out.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "Cannot start: there is no display to show the window on.\n";
        setApplicationReturnValue(1);
        quit();
        return;
    }
    instanceListener = std::make_unique<nerrow::InstanceListener>(
        getApplicationName(),
        [this](const juce::String& commandLine) { anotherInstanceStarted(commandLine); });
    quitSignals = std::make_unique<nerrow::QuitSignalHandler>([this] { systemRequestedQuit(); });

    nerrow::ignoreUnchangedSyntheticConfigures();
    nerrow::ModalWindowStack::install();

    fillProgramAndPitchItemNames();
    setupModel();
    mainWindow = std::make_unique<MainWindow>(getApplicationName() + " " + getApplicationVersion());
}

void MainApp::setupModel()
{
    mapping = std::make_unique<Mapping>();
    QuenPlus::getInstance()->loadSettings();
}

void MainApp::shutdown()
{
    if (!initialised)
    {
        // JUCE sent this start away before initialise; its command line goes to the running
        // instance, which comes to the front. Nothing else was made, so nothing is saved.
        nerrow::InstanceListener::sendToRunningInstance(
            getApplicationName(), getCommandLineParameters(), handOverTimeoutMs);
        return;
    }

    mainWindow.reset();
    // Deletes the service object only if it exists; its destructor saves the settings.
    QuenPlus::deleteInstance();
    quitSignals.reset();
    instanceListener.reset();
}

void MainApp::anotherInstanceStarted(const juce::String&)
{
    if (mainWindow == nullptr)
        return;
    if (mainWindow->isMinimised())
        mainWindow->setMinimised(false);
    mainWindow->toFront(true);
}

void MainApp::systemRequestedQuit()
{
    deferredQuit.request();
}
