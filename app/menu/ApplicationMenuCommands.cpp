#include "app/menu/ApplicationMenuCommands.h"

#include "app/commands/EditCommands.h"
#include "app/commands/FileCommands.h"
#include "app/commands/MidiCommands.h"
#include "app/commands/OptionCommands.h"
#include "app/menu/CommandTable.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/SelectedProgramStatus.h"
#include "ui/ApplicationLink.h"
#include "ui/CommandIds.h"
#include "ui/ModalDialogState.h"
#include "ui/SelectedTabStatus.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"

namespace x40893_menu
{
namespace
{
size_t numSelectedPrograms()
{
    return Singleton<ui::SelectedProgramStatus>::getInstance()->getSelectedPrograms().size();
}

int currentTab()
{
    return Singleton<ui::SelectedTabStatus>::getInstance()->tabIndex;
}

// The selection of the list on the current tab; none on the tuning tab.
bool currentTabHasSelection()
{
    switch (currentTab())
    {
        case 0:  return numSelectedPrograms() > 0;
        case 1:  return ! Singleton<ui::SelectedUserOscStatus>::getInstance()->getSelectedSlots().empty();
        case 2:  return ! Singleton<ui::SelectedUserModFXStatus>::getInstance()->getSelectedSlots().empty();
        case 3:  return ! Singleton<ui::SelectedUserDelFXStatus>::getInstance()->getSelectedSlots().empty();
        case 4:  return ! Singleton<ui::SelectedUserRevFXStatus>::getInstance()->getSelectedSlots().empty();
        default: return false;
    }
}
} // namespace

juce::ApplicationCommandTarget* ApplicationMenuCommands::getNextCommandTarget()
{
    return juce::JUCEApplication::getInstance();
}

void ApplicationMenuCommands::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (int id = ui::commands::firstCommand; id <= ui::commands::lastCommand; ++id)
        commands.add (id);
}

void ApplicationMenuCommands::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto& row = CommandTable::get (commandID);

    result.setInfo (CommandTable::getShortName (commandID), {}, row.category, 0);

    if (row.keyCode != 0)
        result.addDefaultKeypress (row.keyCode, juce::ModifierKeys (row.modifiers));

    result.setActive (isCommandEnabled (commandID));
}

bool ApplicationMenuCommands::isCommandEnabled (int commandId)
{
    // A dialog that has gone already (its code not returned yet) holds no command back: a key
    // typed at once into the window it gave the focus back to is carried out once it is closed.
    auto* dialogs = Singleton<ui::ModalDialogState>::getInstance();
    if (dialogs->isModalDialogOpen() && ! dialogs->isClosing())
        return false;

    switch (CommandTable::get (commandId).rule)
    {
        case EnableRule::always:               return true;
        case EnableRule::canUndo:              return Singleton<application::ApplicationUndoManager>::getInstance()->canUndo();
        case EnableRule::canRedo:              return Singleton<application::ApplicationUndoManager>::getInstance()->canRedo();
        case EnableRule::programTabOneProgram: return currentTab() == 0 && numSelectedPrograms() == 1;
        case EnableRule::oneProgram:           return numSelectedPrograms() == 1;
        case EnableRule::currentTabSelection:  return currentTabHasSelection();
        case EnableRule::anyProgram:           return numSelectedPrograms() > 0;
    }

    return false;
}

bool ApplicationMenuCommands::perform (const InvocationInfo& info)
{
    auto* dialogs = Singleton<ui::ModalDialogState>::getInstance();
    if (dialogs->isModalDialogOpen())
    {
        // Asked for by the user (a key, the menu, a button) as the dialog closed: carried out once
        // the code that showed it has returned, which must not find a command done in between.
        if (dialogs->isClosing() && info.invocationMethod != InvocationInfo::direct)
            dialogs->runWhenClosed ([info]
            {
                if (auto* link = ui::ApplicationLink::get())
                    link->getCommandManager().invoke (info, false);
            });
        return true;
    }

    const int id = info.commandID;
    if (id < ui::commands::firstCommand || id > ui::commands::lastCommand)
        return false;

    // Each menu's handlers are in a file of their own.
    const juce::String category (CommandTable::get (id).category);
    if (category == "File")
        return performFileCommand (id);
    if (category == "Edit")
        return performEditCommand (id);
    if (category == "MIDI")
        return performMidiCommand (id);
    if (category == "Option")
        return performOptionCommand (id);

    return false;
}
} // namespace x40893_menu
