#pragma once

#include "base/Singleton.h"
#include "ui/presets/PresetWindow.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace x40893_ui
{
// Holds the one preset window. "ShowPresetWindow" follows the user's choice: true when the
// window opens, false when its close button closes it; a window still open at shut-down keeps
// it true, so the window opens again at the next start.
class PresetWindowManager : public Singleton<PresetWindowManager>,
                            public juce::AsyncUpdater,
                            public juce::DeletedAtShutdown
{
public:
    PresetWindowManager() = default;
    // Deletes an open window (its bounds are stored).
    ~PresetWindowManager() override;

    // Opens the window at its stored bounds (centred the first time); nothing when one is open.
    void showPresetWindow();

    // Deletes an open window (its bounds are stored) and keeps "ShowPresetWindow" as it is: the
    // application's shut-down, before the framework's own objects go.
    void deletePresetWindow();

    // The close button's deferred part: deletes the window and stores "ShowPresetWindow" false.
    void handleAsyncUpdate() override;

    PresetWindow* getPresetWindow() const noexcept { return presetWindow.get(); }

private:
    std::unique_ptr<PresetWindow> presetWindow;

    JUCE_DECLARE_NON_COPYABLE (PresetWindowManager)
};
} // namespace x40893_ui
