#include "firmware/PortNumberOfName.h"
#include "interp/SharedObjects.h"

namespace quorvale
{

int PortNumberOfName::operator()(const juce::String& name) const
{
    if (!name.matchesWildcard("MIDIOUT*", false))
        return 0;

    // Past the end of a bare "MIDIOUT" this reads the terminating zero, which is no digit.
    const auto c = name[7];
    return (c >= '0' && c <= '9') ? (int) (c - '0') : -1;
}

} // namespace quorvale
