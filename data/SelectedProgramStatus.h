#pragma once

#include "base/SelectionStatus.h"

namespace ui
{
class SelectedProgramStatusObserver
{
public:
    virtual ~SelectedProgramStatusObserver() = default;
    virtual void selectedProgramStatusChanged() = 0;
};

// The program list's selection, read by the commands and, when it is created, by the
// current-program model (which is why it lives with the model). Starts as program 0 so that a
// program counts as selected from the start. Message thread only.
class SelectedProgramStatus : public SelectionStatus<SelectedProgramStatus, SelectedProgramStatusObserver,
                                                     &SelectedProgramStatusObserver::selectedProgramStatusChanged>
{
public:
    const std::vector<int>& getSelectedPrograms() const noexcept { return selectedPrograms; }

    // Replaces the selection (empty means nothing selected) and notifies asynchronously.
    void setSelectedPrograms (const std::vector<int>& rows) { replaceSelection (selectedPrograms, rows); }

    // Program numbers 0 to 499 in the order the writer gave them.
    std::vector<int> selectedPrograms { 0 };
};
} // namespace ui
