#include "app/commands/EditCommands.h"

#include "app/clipboard/ProgramClipboard.h"
#include "app/clipboard/UserUnitClipboard.h"
#include "data/ApplicationUndoManager.h"
#include "data/ClearUserDelFXDataAction.h"
#include "data/ClearUserModFXDataAction.h"
#include "data/ClearUserOscDataAction.h"
#include "data/ClearUserRevFXDataAction.h"
#include "data/DataCenter.h"
#include "data/InitializeProgramDataAction.h"
#include "data/SelectedProgramStatus.h"
#include "data/SetProgramDataAction.h"
#include "data/SetUserDelFXDataAction.h"
#include "data/SetUserModFXDataAction.h"
#include "data/SetUserOscDataAction.h"
#include "data/SetUserRevFXDataAction.h"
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
using x40893_clipboard::UserUnitClipboard;

application::ApplicationUndoManager& undoManager() { return *application::ApplicationUndoManager::getInstance(); }
x40893_data::LibraryData& library()                { return x40893_data::DataCenter::getInstance()->library; }
x40893_data::UserData& userData()                  { return x40893_data::DataCenter::getInstance()->userData; }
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

// What the Edit commands do with one user-unit page: its selection, its slots, its actions and
// the names of its undo steps. The four pages differ only in these.
struct UserUnitPage
{
    int module;
    const char* clearName;
    const char* cutName;
    const char* pasteName;
    std::function<const std::vector<int>&()> selection;
    std::function<const x40893_data::UserUnitSlotData*(int)> slotAt;   // nullptr outside the page's slots
    std::function<juce::UndoableAction*(int)> makeClear;
    std::function<juce::UndoableAction*(int, const juce::MemoryBlock&)> makeSet;
};

template <typename Status, typename Slot, size_t arraySize, typename ClearAction, typename SetAction>
UserUnitPage makePage (int module, const char* clearName, const char* cutName, const char* pasteName,
                       std::array<Slot, arraySize> x40893_data::UserData::* slots)
{
    return {
        module, clearName, cutName, pasteName,
        [] () -> const std::vector<int>& { return Status::getInstance()->getSelectedSlots(); },
        [slots] (int position) -> const x40893_data::UserUnitSlotData*
        {
            // The last element is the spare, which no list shows.
            if (position < 0 || position >= (int) arraySize - 1)
                return nullptr;
            return &(userData().*slots)[(size_t) position];
        },
        [] (int position) -> juce::UndoableAction* { return new ClearAction (position); },
        [] (int position, const juce::MemoryBlock& record) -> juce::UndoableAction*
        {
            // A pasted unit is new to the instrument: 'Loaded', no instrument slot, written on
            // the next write of the user data.
            return new SetAction (position, Slot (record));
        },
    };
}

// The page of a main tab index, or nullptr for the program and tuning tabs.
const UserUnitPage* userUnitPage (int tab)
{
    using namespace x40893_data;
    using namespace x40893_action;
    static const UserUnitPage pages[] = {
        makePage<ui::SelectedUserOscStatus, UserOscData, UserData::numOscSlots + 1, ClearUserOscDataAction, SetUserOscDataAction> (
            UserUnitModuleOsc, "ClearUserOscData", "CutUserOscData", "PasteUserOscData", &UserData::userOscData),
        makePage<ui::SelectedUserModFXStatus, UserModFXData, UserData::numModFXSlots + 1, ClearUserModFXDataAction, SetUserModFXDataAction> (
            UserUnitModuleModFX, "ClearUserModFXData", "CutUserModFXData", "PasteUserModFXData", &UserData::userModFXData),
        makePage<ui::SelectedUserDelFXStatus, UserDelFXData, UserData::numDelFXSlots + 1, ClearUserDelFXDataAction, SetUserDelFXDataAction> (
            UserUnitModuleDelFX, "ClearUserDelFXData", "CutUserDelFXData", "PasteUserDelFXData", &UserData::userDelFXData),
        makePage<ui::SelectedUserRevFXStatus, UserRevFXData, UserData::numRevFXSlots + 1, ClearUserRevFXDataAction, SetUserRevFXDataAction> (
            UserUnitModuleRevFX, "ClearUserRevFXData", "CutUserRevFXData", "PasteUserRevFXData", &UserData::userRevFXData),
    };
    return tab >= 1 && tab <= 4 ? &pages[tab - 1] : nullptr;
}

// The one slot selected on a user-unit page, or nullptr.
const x40893_data::UserUnitSlotData* onlySelectedSlot (const UserUnitPage& page)
{
    const auto& selection = page.selection();
    return selection.size() == 1 ? page.slotAt (selection.front()) : nullptr;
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

// Puts the selected program or unit on the clipboard; false when nothing got there.
bool copySelection()
{
    if (currentTab() == 0)
        return ! selectedPrograms().empty()
            && ProgramClipboard::copyProgram (library().getProgram (selectedPrograms().front()));

    if (const auto* page = userUnitPage (currentTab()))
        if (const auto* slot = onlySelectedSlot (*page))
            return UserUnitClipboard::copyUnit (*slot);

    return false;
}

// A cut empties the selection only when its content reached the clipboard: otherwise it would
// be gone from the library with nothing to paste back.
bool cutSelection()
{
    if (! copySelection())
        return false;

    if (currentTab() == 0)
        return performOne ("CutProgramData", new x40893_action::InitializeProgramDataAction (selectedPrograms().front()));

    const auto* page = userUnitPage (currentTab());
    return performOne (page->cutName, page->makeClear (page->selection().front()));
}

// Pastes only what decodes as the selection's kind; anything else changes nothing.
bool pasteIntoSelection()
{
    if (currentTab() == 0)
    {
        if (selectedPrograms().empty())
            return false;

        x40893_data::ProgramData program;
        if (! ProgramClipboard::readProgram (program))
            return false;

        return performOne ("PasteProgramData", new x40893_action::SetProgramDataAction (selectedPrograms().front(), program));
    }

    if (const auto* page = userUnitPage (currentTab()))
    {
        if (onlySelectedSlot (*page) == nullptr)
            return false;

        juce::MemoryBlock record;
        if (! UserUnitClipboard::readUnit (page->module, record))
            return false;

        return performOne (page->pasteName, page->makeSet (page->selection().front(), record));
    }

    return false;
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

bool canCutOrCopySelection()
{
    if (currentTab() == 0)
        return selectedPrograms().size() == 1;

    if (const auto* page = userUnitPage (currentTab()))
        if (const auto* slot = onlySelectedSlot (*page))
            return UserUnitClipboard::canCopy (*slot);

    return false;
}

bool canPasteIntoSelection()
{
    if (currentTab() == 0)
        return selectedPrograms().size() == 1;

    if (const auto* page = userUnitPage (currentTab()))
        return onlySelectedSlot (*page) != nullptr;

    return false;
}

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
