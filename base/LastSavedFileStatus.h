#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace application
{
class LastSavedFileStatusListener
{
public:
    virtual void lastSavedFileStatusChanged (const juce::String& path) = 0;
    virtual ~LastSavedFileStatusListener() = default;
};

// The full path of the library file last opened or saved, empty for a new library. Listeners
// hear of changes asynchronously. Message thread only.
class LastSavedFileStatus : public Singleton<LastSavedFileStatus>,
                            public juce::DeletedAtShutdown,
                            public ListenerHolder<LastSavedFileStatusListener>,
                            public juce::AsyncUpdater
{
public:
    LastSavedFileStatus() = default;
    ~LastSavedFileStatus() override { cancelPendingUpdate(); }

    const juce::String& getLastSavedFile() const noexcept { return lastSavedFile; }

    // Paths are compared exactly: on this system two names that differ only in case are two files.
    void setLastSavedFile (const juce::String& path);

    void handleAsyncUpdate() override;

private:
    juce::String lastSavedFile;
};
} // namespace application
