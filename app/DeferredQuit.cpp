/*
 * Quits at once when the busy check is false; otherwise it polls that check every 50 ms on a JUCE
 * timer and quits on the first poll that finds it false. A second request while waiting restarts
 * the timer.
 */
#include "app/DeferredQuit.h"
#include "interp/SharedObjects.h"

#include "firmware/WizardState.h"

namespace
{

constexpr int busyPollMs = 50;

} // namespace

DeferredQuit::DeferredQuit()
    : DeferredQuit([] { return quorvale::wizardBusy; }, [] { juce::JUCEApplicationBase::quit(); })
{
}

DeferredQuit::DeferredQuit(std::function<bool()> busy, std::function<void()> quitAction)
    : isBusy(std::move(busy)), quit(std::move(quitAction))
{
}

DeferredQuit::~DeferredQuit()
{
    stopTimer();
}

void DeferredQuit::request()
{
    if (isBusy())
        startTimer(busyPollMs);
    else
        quit();
}

void DeferredQuit::timerCallback()
{
    if (isBusy())
        return;
    stopTimer();
    quit();
}
