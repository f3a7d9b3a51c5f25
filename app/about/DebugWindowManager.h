#pragma once

#include "app/about/DebugWindow.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace x40893_debug
{
// Holds the one debug window, from the command that opens it to its close button (or shut-down).
class DebugWindowManager : public Singleton<DebugWindowManager>,
                           public juce::DeletedAtShutdown,
                           public juce::AsyncUpdater
{
public:
    DebugWindowManager() = default;
    ~DebugWindowManager() override;

    // Opens the window unless one is open; true when it opened one.
    bool openDebugWindow();

    // Deletes an open window: the application's shut-down, before the framework's own objects go.
    void deleteDebugWindow();

    // Deletes the window (after its close button's click has been handled).
    void handleAsyncUpdate() override;

    DebugWindow* getDebugWindow() const noexcept { return debugWindow.get(); }

private:
    std::unique_ptr<DebugWindow> debugWindow;

    JUCE_DECLARE_NON_COPYABLE (DebugWindowManager)
};
} // namespace x40893_debug
