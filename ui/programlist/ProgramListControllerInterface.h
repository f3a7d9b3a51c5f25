#pragma once

#include <map>
#include <vector>

namespace ui
{
// What the program list tells the device-specific controller: selections and drops, which it
// turns into changes of the model.
class ProgramListControllerInterface
{
public:
    virtual ~ProgramListControllerInterface() = default;

    // The list has published a new selection.
    virtual void selectionChanged() = 0;

    // The model changed, or the program page is shown again: announce the current program anew.
    virtual void refresh() = 0;

    // newOrder[i]: the program that is to stand at row i after the move (every row).
    virtual void moveRows (const std::vector<int>& newOrder, int insertIndex) = 0;

    // Target row -> source row.
    virtual void copyRows (const std::map<int, int>& targets, int targetRow) = 0;

    // Target row -> preset id (PresetDataDragItem).
    virtual void copyPresets (const std::map<int, int>& targets) = 0;
};
} // namespace ui
