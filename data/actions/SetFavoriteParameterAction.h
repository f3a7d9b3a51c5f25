#pragma once

#include "data/actions/HistoryStep.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Puts a program number into one favourite place. A bank outside 0 to 1 or a place outside
// 0 to 7 is refused: perform returns false and nothing changes.
class SetFavoriteParameterAction : public juce::UndoableAction
{
public:
    SetFavoriteParameterAction (int bank, int place, int newProgramNumber);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 20; }

private:
    bool isValidPlace() const noexcept;

    int bank;
    int place;
    int newProgramNumber;
    int oldProgramNumber = 0;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (SetFavoriteParameterAction)
};
} // namespace x40893_action
