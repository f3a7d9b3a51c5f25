#pragma once

#include "base/Singleton.h"
#include "data/actions/TuningSlotAction.h"

#include <cstring>

namespace x40893_action
{
// Commits an edit buffer, as it is when the action is built, into one library slot. Model is
// the buffer's model (CurrentTuneScaleData or CurrentTuneOctData). An undo restores only the
// slot: the editor reloads its buffer from it when it hears of the change.
template <typename Model>
class TuningEditAction : public TuningSlotAction<typename Model::Tuning>
{
public:
    explicit TuningEditAction (int indexToCommit)
        : TuningSlotAction<typename Model::Tuning> (indexToCommit)
    {
        Singleton<Model>::getInstance();
        std::memcpy (editedNotes, Model::Kind::editBuffer(), sizeof (editedNotes));
    }

    bool perform() override
    {
        this->undoState.remember (this->slot());

        // A redo commits the action's own notes again, whatever the buffer holds by then.
        Singleton<Model>::getInstance();
        std::memcpy (Model::Kind::editBuffer(), editedNotes, sizeof (editedNotes));
        Model::commitEditBuffer (this->slotIndex);

        this->step.performed();
        return true;
    }

private:
    juce::uint8 editedNotes[Model::Tuning::binarySize];
};
} // namespace x40893_action
