#pragma once

#include "app/DeferredQuit.h"
#include "core/Mapping.h"
#include "platform/InstanceListener.h"
#include "platform/InstanceLock.h"
#include "platform/QuitSignalHandler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The application: one instance at a time, the mapping core prepared, one main window.
class MainApp : public juce::JUCEApplication
{
public:
    class MainWindow;

    MainApp();
    ~MainApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    // The default mapping, which creates the service object, then the stored settings.
    void setupModel();

    // Names the single-instance lock and socket; builds that must not take each other's place
    // name them apart.
    virtual juce::String getInstanceName() const;

protected:
    // Runs once this start is the instance, before the settings are read.
    virtual void attachDevices() {}

private:
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<Mapping> mapping;
    std::unique_ptr<nerrow::InstanceLock> instanceLock;
    std::unique_ptr<nerrow::InstanceListener> instanceListener;
    std::unique_ptr<nerrow::QuitSignalHandler> quitSignals;
    DeferredQuit deferredQuit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainApp)
};
