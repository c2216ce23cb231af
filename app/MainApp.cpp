#include "app/MainApp.h"
#include "interp/SharedObjects.h"

#include "app/MainWindow.h"
#include "core/ItemNames.h"
#include "core/QuenPlus.h"
#include "platform/InstanceFolder.h"
#include "platform/gui/FontScan.h"
#include "platform/gui/x11/X11Menders.h"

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
    return NERROW_PRODUCT_NAME;
}

const juce::String MainApp::getApplicationVersion()
{
    return juce::String("V") + NERROW_VERSION;
}

juce::String MainApp::getInstanceName() const
{
    return "Nerrow";
}

bool MainApp::moreThanOneInstanceAllowed()
{
    // JUCE's lock is one file in the shared temporary folder for all users; where another user
    // made it first, JUCE cannot open it and lets every start run. initialise takes a per-user
    // lock instead.
    return true;
}

void MainApp::initialise(const juce::String&)
{
    const auto folder = nerrow::instanceFolder(getInstanceName());
    const auto inFolder = [&folder](const char* name)
    { return folder == juce::File() ? juce::File() : folder.getChildFile(name); };
    const auto socketFile = inFolder("socket");
    instanceLock = std::make_unique<nerrow::InstanceLock>(inFolder("lock"));
    if (instanceLock->isHeldElsewhere())
    {
        // The command line goes to the running instance, which comes to the front. Nothing
        // was made, so nothing is saved.
        nerrow::InstanceListener::sendToRunningInstance(socketFile, getCommandLineParameters(),
                                                        handOverTimeoutMs);
        quit();
        return;
    }
    if (!instanceLock->isHeld())
        std::cerr << "No private folder for the single-instance lock: starting without it.\n";
    // Before the program starts threads of its own: it sets an environment variable for a
    // moment.
    nerrow::limitFontScanToDefaultTypeface();
    attachDevices();

    // Without a display JUCE has no screen to place the window on and would crash; nothing has
    // been loaded yet, so nothing is saved on the way out.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "Cannot start: there is no display to show the window on.\n";
        setApplicationReturnValue(1);
        quit();
        return;
    }
    if (instanceLock->isHeld())
        instanceListener = std::make_unique<nerrow::InstanceListener>(
            socketFile,
            [this](const juce::String& commandLine) { anotherInstanceStarted(commandLine); });
    quitSignals = std::make_unique<nerrow::QuitSignalHandler>([this] { systemRequestedQuit(); });

    nerrow::installX11Menders();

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
    mainWindow.reset();
    // Deletes the service object only if it exists; its destructor saves the settings.
    QuenPlus::deleteInstance();
    quitSignals.reset();
    instanceListener.reset();
    instanceLock.reset();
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
