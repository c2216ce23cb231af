/*
 * Keeps the installed dialog layer in one atomic pointer. When none is installed, it falls back to
 * a JUCE layer made on first use, and ScopedDialogs swaps a layer in for its lifetime.
 */
#include "platform/gui/Dialogs.h"

#include "platform/gui/JuceDialogs.h"

#include <atomic>

namespace nerrow
{

namespace
{

std::atomic<Dialogs*> installedDialogs{nullptr};

Dialogs& juceDialogs()
{
    static JuceDialogs dialogs;
    return dialogs;
}

} // namespace

int Dialogs::runModalWindow(juce::DialogWindow& window)
{
    return window.runModalLoop();
}

Dialogs& dialogs()
{
    if (auto* installed = installedDialogs.load())
        return *installed;
    return juceDialogs();
}

void setDialogs(Dialogs* newDialogs)
{
    installedDialogs.store(newDialogs);
}

// exchange hands back the layer in place before, so nested scopes restore in reverse order.
ScopedDialogs::ScopedDialogs(Dialogs& newDialogs) : previous(installedDialogs.exchange(&newDialogs))
{
}

ScopedDialogs::~ScopedDialogs()
{
    installedDialogs.store(previous);
}

} // namespace nerrow
