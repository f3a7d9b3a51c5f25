#include "app/commands/EditCommands.h"

#include "app/clipboard/ProgramClipboard.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/actions/ClearUserDelFXDataAction.h"
#include "data/actions/ClearUserModFXDataAction.h"
#include "data/actions/ClearUserOscDataAction.h"
#include "data/actions/ClearUserRevFXDataAction.h"
#include "data/DataCenter.h"
#include "data/actions/InitializeProgramDataAction.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramDataAction.h"
#include "tuning_ui/ProgramTuningEditComponent.h"
#include "ui/CommandIds.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

#include <functional>
#include <memory>

namespace x40893_menu
{
namespace
{
using x40893_clipboard::ProgramClipboard;

application::ApplicationUndoManager& undoManager() { return *application::ApplicationUndoManager::getInstance(); }
x40893_data::LibraryData& library()                { return x40893_data::DataCenter::getInstance()->library; }
const std::vector<int>& selectedPrograms()         { return ui::SelectedProgramStatus::getInstance()->getSelectedPrograms(); }
int currentTab()                                   { return ui::SelectedTabStatus::getInstance()->tabIndex; }

// Begins the named transaction and performs the actions in it; one undo step, however many.
// Actions the model refuses are dropped by the undo manager; true when one was kept.
bool performInOneTransaction (const char* name, std::vector<std::unique_ptr<juce::UndoableAction>> actions)
{
    auto& undo = undoManager();
    undo.beginNewTransaction (name);
    bool anyPerformed = false;
    for (auto& action : actions)
        anyPerformed = undo.perform (action.release()) || anyPerformed;
    return anyPerformed;
}

bool performOne (const char* name, juce::UndoableAction* action)
{
    std::vector<std::unique_ptr<juce::UndoableAction>> actions;
    actions.emplace_back (action);
    return performInOneTransaction (name, std::move (actions));
}

// What Clear does on one user-unit page: its selection, its clear action and the name of its
// undo step. The four pages differ only in these.
struct UserUnitPage
{
    const char* clearName;
    std::function<const std::vector<int>&()> selection;
    std::function<juce::UndoableAction*(int)> makeClear;
};

template <typename Status, typename ClearAction>
UserUnitPage makePage (const char* clearName)
{
    return {
        clearName,
        [] () -> const std::vector<int>& { return Status::getInstance()->getSelectedSlots(); },
        [] (int position) -> juce::UndoableAction* { return new ClearAction (position); },
    };
}

// The page of a main tab index, or nullptr for the program and tuning tabs.
const UserUnitPage* userUnitPage (int tab)
{
    using namespace x40893_action;
    static const UserUnitPage pages[] = {
        makePage<ui::SelectedUserOscStatus, ClearUserOscDataAction> ("ClearUserOscData"),
        makePage<ui::SelectedUserModFXStatus, ClearUserModFXDataAction> ("ClearUserModFXData"),
        makePage<ui::SelectedUserDelFXStatus, ClearUserDelFXDataAction> ("ClearUserDelFXData"),
        makePage<ui::SelectedUserRevFXStatus, ClearUserRevFXDataAction> ("ClearUserRevFXData"),
    };
    return tab >= 1 && tab <= 4 ? &pages[tab - 1] : nullptr;
}

// The clipboard commands act on one program of the program tab; elsewhere they do nothing.
bool oneProgramOnProgramTab()
{
    return currentTab() == 0 && selectedPrograms().size() == 1;
}

bool undoLast()
{
    auto& undo = undoManager();
    return undo.canUndo() && undo.undo();
}

bool redoNext()
{
    auto& undo = undoManager();
    return undo.canRedo() && undo.redo();
}

// Puts the selected program on the clipboard; false when nothing got there.
bool copySelection()
{
    return oneProgramOnProgramTab()
        && ProgramClipboard::copyProgram (library().getProgram (selectedPrograms().front()));
}

// A cut empties the program only when its copy reached the clipboard: otherwise it would be
// gone from the library with nothing to paste back.
bool cutSelection()
{
    return copySelection()
        && performOne ("CutProgramData", new x40893_action::InitializeProgramDataAction (selectedPrograms().front()));
}

// Pastes only what decodes as one whole program; anything else changes nothing.
bool pasteIntoSelection()
{
    if (! oneProgramOnProgramTab())
        return false;

    x40893_data::ProgramData program;
    return ProgramClipboard::readProgram (program)
        && performOne ("PasteProgramData", new x40893_action::SetProgramDataAction (selectedPrograms().front(), program));
}

// Empties every selected entry of the current tab in one undo step.
bool clearSelection()
{
    std::vector<std::unique_ptr<juce::UndoableAction>> actions;
    const char* name = nullptr;

    if (currentTab() == 0)
    {
        name = "ClearProgramData";
        for (const int program : selectedPrograms())
            actions.emplace_back (new x40893_action::InitializeProgramDataAction (program));
    }
    else if (const auto* page = userUnitPage (currentTab()))
    {
        // A cleared unit that is on the instrument is removed from it by the next write of the
        // user data, which clears every slot shown empty; until then Undo brings it back.
        name = page->clearName;
        for (const int slot : page->selection())
            actions.emplace_back (page->makeClear (slot));
    }

    return ! actions.empty() && performInOneTransaction (name, std::move (actions));
}

bool runProgramTuning()
{
    if (selectedPrograms().empty())
        return false;

    const int programNumber = selectedPrograms().front();
    const auto& program = library().getProgram (programNumber);

    // The dialog runs inside the modal bracket like every other.
    const int tuningByte = ProgramTuningEditComponent::showModally (program.binary[122]);
    if (tuningByte < 0)
        return false;

    auto changed = library().getProgram (programNumber);
    changed.binary[122] = (juce::uint8) tuningByte;
    changed.updateHash();
    return performOne ("PasteProgramData", new x40893_action::SetProgramDataAction (programNumber, changed));
}
} // namespace

bool performEditCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        case editUndo:          return undoLast();
        case editRedo:          return redoNext();
        case editCut:           return cutSelection();
        case editCopy:          return copySelection();
        case editPaste:         return pasteIntoSelection();
        case editClear:         return clearSelection();
        case editProgramTuning: return runProgramTuning();
        default:                return false;
    }
}
} // namespace x40893_menu
