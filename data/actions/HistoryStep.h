#pragma once

#include "base/DataEditStatus.h"

namespace x40893_action
{
// The step one undoable action takes between two places of the undo history, which the edited
// flag is judged by (see DataEditStatus): its first perform leads from where the model stands to
// a new place, a redo to that same place again, an undo back to the place before.
class HistoryStep
{
public:
    // After a successful perform or redo.
    void performed();

    // After a successful undo.
    void undone() const;

private:
    application::DataEditStatus::Place before = 0;
    application::DataEditStatus::Place after = 0;
};
} // namespace x40893_action
