#pragma once

#include "data/actions/HistoryStep.h"
#include "data/LibraryData.h"
#include <juce_data_structures/juce_data_structures.h>

namespace x40893_action
{
// Replaces the whole library (programs, favourites, tuning notes) with a copy it keeps.
class SetLibraryDataAction : public juce::UndoableAction
{
public:
    explicit SetLibraryDataAction (const x40893_data::LibraryData& libraryToInstall);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1081616; }

private:
    x40893_data::LibraryData newLibrary;
    x40893_data::LibraryData oldLibrary;
    HistoryStep step;

    JUCE_DECLARE_NON_COPYABLE (SetLibraryDataAction)
};
} // namespace x40893_action
