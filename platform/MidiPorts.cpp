/*
 * Resolves the process-wide MIDI backend: the one a ScopedMidiPortBackend installed, else a JUCE
 * backend built on first use. While a backend is installed, the system one is never built. Scopes
 * must end in reverse order.
 */
#include "platform/MidiPorts.h"

#include "platform/JuceMidiPortBackend.h"

#include <atomic>

namespace nerrow
{

namespace
{

std::atomic<MidiPortBackend*> installedBackend{nullptr};

MidiPortBackend& systemBackend()
{
    static JuceMidiPortBackend backend;
    return backend;
}

} // namespace

MidiPortBackend& midiPorts()
{
    if (auto* backend = installedBackend.load())
        return *backend;
    return systemBackend();
}

ScopedMidiPortBackend::ScopedMidiPortBackend(MidiPortBackend& backend)
    : previous(installedBackend.exchange(&backend))
{
}

ScopedMidiPortBackend::~ScopedMidiPortBackend()
{
    installedBackend.store(previous);
}

} // namespace nerrow
