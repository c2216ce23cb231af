#pragma once

#include <juce_core/juce_core.h>

namespace quorvale
{

// What the upload engine needs of the wizard that owns it. Called on the message thread only.
class UploadOwner
{
public:
    virtual ~UploadOwner() = default;

    // The product the wizard works on now; it selects the erase parameter and the file rules.
    virtual int getCurrentProductId() const = 0;

    // Progress becomes step / 5 + done / total / 5.
    virtual void setUploadProgress(int step, int done, int total) = 0;

    virtual void setProgressText(const juce::String& text) = 0;
};

} // namespace quorvale
