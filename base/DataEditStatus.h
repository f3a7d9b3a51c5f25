#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace application
{
class DataEditStatusListener
{
public:
    virtual void dataEditStatusChanged (const bool& edited) = 0;
    virtual ~DataEditStatusListener() = default;
};

// The edited flag of the library: true once the library in memory differs from what was last
// opened, saved or reset. Listeners hear of changes asynchronously; several changes before the
// update runs give one call with the latest value. Message thread only.
class DataEditStatus : public Singleton<DataEditStatus>,
                       public ListenerHolder<DataEditStatusListener>,
                       public juce::AsyncUpdater,
                       public juce::DeletedAtShutdown
{
public:
    DataEditStatus() = default;
    ~DataEditStatus() override { cancelPendingUpdate(); }

    bool isEdited() const noexcept { return edited; }

    // A value equal to the flag changes nothing and notifies nobody.
    void setEdited (bool newValue);

    void handleAsyncUpdate() override;

    // Read directly by the undoable actions when they are performed.
    bool edited = false;
};
} // namespace application
