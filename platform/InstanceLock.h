#pragma once

#include <juce_core/juce_core.h>

namespace nerrow
{

// One instance at a time: an exclusive lock on a file, held until the object goes (the system
// drops it when the process ends, however it ends). Kept in the user's private instance folder
// in place of JUCE's lock, which lies in the shared temporary folder, readable and creatable by
// every user.
class InstanceLock
{
public:
    // Tries once, without waiting.
    explicit InstanceLock(const juce::File& lockFile);
    ~InstanceLock();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool isHeld() const { return fd >= 0; }
    // Another process (or another lock object) holds it.
    bool isHeldElsewhere() const { return heldElsewhere; }

private:
    int fd = -1;
    bool heldElsewhere = false;
};

} // namespace nerrow
