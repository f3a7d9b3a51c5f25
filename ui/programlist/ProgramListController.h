#pragma once

#include "ui/programlist/ProgramListControllerInterface.h"

#include <juce_core/juce_core.h>

namespace x40893_data
{
class LibraryData;
}

namespace x40893_ui
{
// Turns what happens in the program list into changes of the model: the current program
// follows a single selection; a move reorders the programs and lets the favourites follow
// them; copies of rows and of preset programs overwrite library programs. Each drop is one
// named undo transaction, so one undo reverts it whole.
class ProgramListController : public ui::ProgramListControllerInterface
{
public:
    explicit ProgramListController (x40893_data::LibraryData& library);
    ~ProgramListController() override;

    void selectionChanged() override;
    void refresh() override;
    void moveRows (const std::vector<int>& newOrder, int insertIndex) override;
    void copyRows (const std::map<int, int>& targets, int targetRow) override;
    void copyPresets (const std::map<int, int>& targets) override;

private:
    x40893_data::LibraryData* library;

    JUCE_DECLARE_NON_COPYABLE (ProgramListController)
};
} // namespace x40893_ui
