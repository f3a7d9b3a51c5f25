/*
 * Turns list selections and drops into changes of the model. A single selected row becomes the
 * current library program and is transmitted, and any other selection clears it. Moves, row copies
 * and preset copies each open one named transaction on the application undo manager. Each then
 * performs one action per changed program or favourite. Sources are read from a snapshot taken
 * before the first action, so earlier writes in the same drop never feed later ones.
 */
#include "ui/programlist/ProgramListController.h"

#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetFavoriteParameterAction.h"
#include "data/actions/SetProgramDataAction.h"
#include "ui/widgets/PresetDataDragItem.h"

#include <cstdio>

namespace x40893_ui
{
namespace
{
constexpr int numPrograms = x40893_data::LibraryData::numPrograms;

// Flushes at once, so the error line reaches stdout without waiting for the buffer.
void printLine (const char* format, int value)
{
    std::printf (format, value);
    std::fflush (stdout);
}

application::ApplicationUndoManager& undoManager()
{
    return *application::ApplicationUndoManager::getInstance();
}

const std::vector<int>& selectedPrograms()
{
    return ui::SelectedProgramStatus::getInstance()->getSelectedPrograms();
}

// True when order names every row 0 .. numPrograms-1 exactly once.
bool isWholeRearrangement (const std::vector<int>& order)
{
    // A wrong length fails before the scan. With 4 rows, {2,0,3,1} passes. {2,0,2,1} fails on the
    // second 2 because seen[2] is already set, and {0,1,4,2} fails on the out-of-range 4.
    if (order.size() != (size_t) numPrograms)
        return false;

    std::vector<bool> seen ((size_t) numPrograms, false);

    for (auto p : order)
    {
        if (! juce::isPositiveAndBelow (p, numPrograms) || seen[(size_t) p])
            return false;
        seen[(size_t) p] = true;
    }

    return true;
}
} // namespace

ProgramListController::ProgramListController (x40893_data::LibraryData& libraryToEdit) : library (&libraryToEdit) {}

ProgramListController::~ProgramListController() = default;

void ProgramListController::selectionChanged()
{
    auto* current = x40893_data::CurrentProgramData::getInstance();
    const auto& selection = selectedPrograms();

    // With exactly one row selected, reselecting the row that is already the current library
    // program transmits nothing.
    if (selection.size() == 1)
    {
        const int program = selection.front();

        if (current->source == x40893_data::CurrentProgramData::LibraryProgram && current->programIndex == program)
            return;

        current->selectLibraryProgram (program);
        current->transmitAndNotify();
        return;
    }

    // With no selection or several rows, the program is cleared only once; a second such change
    // finds NoProgram and sends nothing.
    if (current->source == x40893_data::CurrentProgramData::NoProgram)
        return;

    current->clearProgram();
    current->transmitAndNotify();
}

void ProgramListController::refresh()
{
    auto* current = x40893_data::CurrentProgramData::getInstance();

    // Unlike selectionChanged, this clears first and then selects again, so even an unchanged
    // single selection is transmitted anew.
    if (current->source != x40893_data::CurrentProgramData::NoProgram)
    {
        current->clearProgram();
        current->transmitAndNotify();
    }

    const auto& selection = selectedPrograms();

    if (selection.size() == 1)
    {
        current->selectLibraryProgram (selection.front());
        current->transmitAndNotify();
    }
}

void ProgramListController::moveRows (const std::vector<int>& newOrder, int)
{
    // Anything but a rearrangement of all rows would duplicate some programs and lose others.
    if (! isWholeRearrangement (newOrder))
    {
        printLine ("Program Order Error: %d\n", (int) newOrder.size());
        return;
    }

    undoManager().beginNewTransaction ("DragInsert");

    // Every program is read from the library as it was before the drop.
    const std::vector<x40893_data::ProgramData> before (library->programs.begin(), library->programs.end());
    // Favourite numbers are read from this copy, so each is mapped from where its program stood
    // before the move.
    const auto favoritesBefore = library->favorites;

    // Rows whose program stays put get no action. With newOrder {1,0,2,...}, row 0 gets before[1],
    // row 1 gets before[0], and row 2 onward is left alone.
    for (int row = 0; row < numPrograms; ++row)
    {
        const int program = newOrder[(size_t) row];
        if (program != row)
            undoManager().perform (new x40893_action::SetProgramDataAction (row, before[(size_t) program]));
    }

    // Favourites follow their programs to where they now stand.
    std::vector<int> newRowOf ((size_t) numPrograms, 0);
    // newRowOf inverts newOrder: with {1,0,2,...}, newRowOf[1] = 0 and newRowOf[0] = 1. The check
    // above guarantees each entry is written exactly once.
    for (int row = 0; row < numPrograms; ++row)
        newRowOf[(size_t) newOrder[(size_t) row]] = row;

    for (int bank = 0; bank < x40893_data::FavoriteData::numBanks; ++bank)
    {
        for (int place = 0; place < x40893_data::FavoriteData::numPlaces; ++place)
        {
            const int program = favoritesBefore.programNumbers[bank][place];

            // A favourite slot holding a number outside the library is left as it is, and so is a
            // favourite whose program did not move.
            if (juce::isPositiveAndBelow (program, numPrograms) && newRowOf[(size_t) program] != program)
                undoManager().perform (new x40893_action::SetFavoriteParameterAction (bank, place, newRowOf[(size_t) program]));
        }
    }
}

void ProgramListController::copyRows (const std::map<int, int>& targets, int)
{
    undoManager().beginNewTransaction ("DragCopy");

    // Sources are read as they were before the drop, so overlapping blocks copy cleanly.
    const std::vector<x40893_data::ProgramData> before (library->programs.begin(), library->programs.end());

    // std::map visits targets in ascending row order with each target once, so no row is written
    // twice in one drop.
    for (const auto& [target, source] : targets)
    {
        if (! juce::isPositiveAndBelow (target, numPrograms))
        {
            printLine ("Program Number Error: %d\n", target);
            continue;
        }

        // A row copied onto itself is skipped before its source is checked, so nothing is logged
        // for it.
        if (target == source)
            continue;

        if (! juce::isPositiveAndBelow (source, numPrograms))
        {
            printLine ("Program Number Error: %d\n", source);
            continue;
        }

        undoManager().perform (new x40893_action::SetProgramDataAction (target, before[(size_t) source]));
    }
}

void ProgramListController::copyPresets (const std::map<int, int>& targets)
{
    undoManager().beginNewTransaction ("DragCopyPreset");

    auto& presets = x40893_data::DataCenter::getInstance()->presetLibrary;

    for (const auto& [target, id] : targets)
    {
        // Both indices are taken from the drag id before any check; a negative id is caught by the
        // test below.
        const int presetIndex = ui::PresetDataDragItem::presetIndexOf (id);
        const int programIndex = ui::PresetDataDragItem::programIndexOf (id);

        // A program that is not there is not copied: it would overwrite a library program
        // with an empty one.
        if (id < 0 || presetIndex >= presets.getNumPresets())
        {
            printLine ("Preset Number Error: %d\n", presetIndex);
            continue;
        }

        if (programIndex >= x40893_data::PresetData::numPrograms)
        {
            printLine ("Preset Program Number Error: %d\n", programIndex);
            continue;
        }

        if (! juce::isPositiveAndBelow (target, numPrograms))
        {
            printLine ("Program Number Error: %d\n", target);
            continue;
        }

        undoManager().perform (new x40893_action::SetProgramDataAction (
            target, presets.getPresetData (presetIndex).getProgram (programIndex)));
    }
}
} // namespace x40893_ui
