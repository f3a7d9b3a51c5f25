#pragma once

#include "data/actions/HistoryStep.h"
#include "data/userunits/UserData.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Replaces every instrument slot of the user units at once; the spare slots stay as they are.
class SetUserDataAction : public juce::UndoableAction
{
public:
    explicit SetUserDataAction (const x40893_data::UserData& userDataToInstall);

    bool perform() override;
    bool undo() override;
    // Counts the records of both copies: all of them together may reach tens of megabytes.
    int getSizeInUnits() override;

private:
    x40893_data::UserData newData;
    x40893_data::UserData oldData;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (SetUserDataAction)
};
} // namespace x40893_action
