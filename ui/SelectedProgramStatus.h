#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace ui
{
class SelectedProgramStatusObserver
{
public:
    virtual ~SelectedProgramStatusObserver() = default;
    virtual void selectedProgramStatusChanged() = 0;
};

// The program list's selection, read by the commands and the current-program model. Starts as
// program 0 so that a program counts as selected from the start. Message thread only.
class SelectedProgramStatus : public ListenerHolder<SelectedProgramStatusObserver>,
                              public Singleton<SelectedProgramStatus>,
                              public juce::AsyncUpdater,
                              public juce::DeletedAtShutdown
{
public:
    SelectedProgramStatus() = default;
    ~SelectedProgramStatus() override { cancelPendingUpdate(); }

    const std::vector<int>& getSelectedPrograms() const noexcept { return selectedPrograms; }

    // Replaces the selection (empty means nothing selected) and notifies asynchronously.
    void setSelectedPrograms (const std::vector<int>& rows);

    void handleAsyncUpdate() override;

    // Program numbers 0 to 499 in the order the writer gave them.
    std::vector<int> selectedPrograms { 0 };
};
} // namespace ui
