/*
 * Carries files into the model and back for the file commands. Readers and writers return integer
 * codes, and a code reaches the user only through showReadErrorDialog or showWriteErrorDialog,
 * which both go through showErrorMessage. Replacing and saving the library update the last-saved
 * path, the edited flag and the undo history together. Program and user-unit loads each go through
 * the undo manager as one named transaction. Every dialog here, the choosers included, runs
 * between enterModal and leaveModal, and enterModal reports whether another dialog was already
 * open, in which case nothing is shown.
 */
#include "app/fileops/ApplicationFileOperations.h"

#include "base/CQRVResource.h"
#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetDataChangeBroadcaster.h"
#include "data/SelectedProgramStatus.h"
#include "data/actions/SetProgramDataAction.h"
#include "data/actions/SetUserDelFXDataAction.h"
#include "data/actions/SetUserModFXDataAction.h"
#include "data/actions/SetUserOscDataAction.h"
#include "data/actions/SetUserRevFXDataAction.h"
#include "data/userunits/UserUnitData.h"
#include "data/userunits/UserUnitHeader.h"
#include "files/FileExtensionChecker.h"
#include "files/FileExtensions.h"
#include "files/LibraryFileReader.h"
#include "files/LibraryFileWriter.h"
#include "files/presets/PresetFileManager.h"
#include "files/ProgramFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/userunits/UserUnitFileReader.h"
#include "files/WriteErrorCode.h"
#include "ui/AlertDialogComponent.h"
#include "ui/ModalDialogState.h"

#include <memory>

namespace x40893_application
{
namespace
{
// Looks up the localized string for a resource key; every dialog text in this file goes through
// it.
juce::String text (const char* key)
{
    return CQRVResource::getLocalizedString (key);
}

// Shortcuts to the shared singleton instances that the functions below use.
ui::ModalDialogState& modalState()
{
    return *Singleton<ui::ModalDialogState>::getInstance();
}

application::ApplicationUndoManager& undoManager()
{
    return *Singleton<application::ApplicationUndoManager>::getInstance();
}

x40893_data::DataCenter& dataCenter()
{
    return *Singleton<x40893_data::DataCenter>::getInstance();
}

void showErrorMessage (const juce::String& key, const juce::String& fallbackKey)
{
    // A code no reader or writer gives still tells the user that something failed.
    const auto message = text ((key.isNotEmpty() ? key : fallbackKey).toRawUTF8());
    // Every error shares the common title; only the body text differs by code.
    AlertDialogComponent::showMessage (text ("CommonErrorDialogTitle"), message);
}

// The observers of the current program see a library that changed outside the undo manager.
void notifyCurrentProgram()
{
    auto* current = Singleton<x40893_data::CurrentProgramData>::getInstance();
    // With no program shown, no observer needs refreshing, so the update is skipped.
    if (current->source != x40893_data::CurrentProgramData::NoProgram)
        current->triggerAsyncUpdate();
}

} // namespace

void showReadErrorDialog (int readErrorCode)
{
    // When getMessageKey gives an empty key, the generic ReadError text is shown instead.
    showErrorMessage (ReadErrorCode::getMessageKey (readErrorCode), "ReadError");
}

void showWriteErrorDialog (int writeErrorCode)
{
    showErrorMessage (WriteErrorCode::getMessageKey (writeErrorCode), "WriteError");
}

int openLibraryFile (const juce::File& file)
{
    // The file is read into a fresh library first, so a failed or partial read never touches the
    // current one.
    auto library = std::make_unique<x40893_data::LibraryData>();
    const int code = x40893_file::LibraryFileReader (library.get()).read (file);

    // Only a clean read replaces the library; any other code is returned without a message, for
    // the caller to report.
    if (code == ReadErrorCode::NoError)
        replaceLibrary (*library, file.getFullPathName());

    return code;
}

void replaceLibrary (const x40893_data::LibraryData& source, const juce::String& lastSavedPath)
{
    // A whole assignment, not copyFrom: the tunings' texts must not survive from the old library.
    dataCenter().library = source;
    // Both notifications are asynchronous, so observers run after the path, the edited flag and
    // the undo history below have been reset.
    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    notifyCurrentProgram();
    Singleton<application::LastSavedFileStatus>::getInstance()->setLastSavedFile (lastSavedPath);
    Singleton<application::DataEditStatus>::getInstance()->setEdited (false);
    // Clearing the history makes the replacement itself not undoable, and keeps earlier actions
    // from being undone against the new library.
    undoManager().clearUndoHistory();
}

int saveLibraryFile (const juce::File& file)
{
    // Writes straight from the live library in the DataCenter.
    const int code = x40893_file::LibraryFileWriter (&dataCenter().library).write (file);

    // The path and the edited flag change only on success; after a failed write the library stays
    // marked as edited.
    if (code == WriteErrorCode::NoError)
    {
        Singleton<application::LastSavedFileStatus>::getInstance()->setLastSavedFile (file.getFullPathName());
        Singleton<application::DataEditStatus>::getInstance()->setEdited (false);
    }

    return code;
}

bool saveLibrary()
{
    const auto path = Singleton<application::LastSavedFileStatus>::getInstance()->getLastSavedFile();

    // A library that was never saved has no path, so this falls through to Save As, which asks for
    // a name.
    if (path.isEmpty())
        return saveLibraryAs();

    const int code = saveLibraryFile (juce::File (path));
    if (code != WriteErrorCode::NoError)
    {
        // The error is shown here, so callers only ever see false.
        showWriteErrorDialog (code);
        return false;
    }

    return true;
}

bool saveLibraryAs()
{
    const auto file = chooseFileToSave ("FileSaveLibraryTitle", libraryFileExtension);
    if (! file.has_value())
        return false;

    const int code = saveLibraryFile (*file);
    if (code != WriteErrorCode::NoError)
    {
        showWriteErrorDialog (code);
        return false;
    }

    return true;
}

int checkDiscardChanges()
{
    // An unedited library needs no question, and 0 lets the caller go on.
    if (! Singleton<application::DataEditStatus>::getInstance()->isEdited())
        return 0;

    bool wasOpen = false;
    modalState().enterModal (wasOpen);

    // The question cannot be shown over another dialog, so the caller is held back with 1.
    if (wasOpen)
        return 1;

    const int answer = AlertDialogComponent::showModal (AlertDialogComponent::kindYesNoCancel,
                                                        text ("FileDiscardCheckTitle"),
                                                        text ("FileDiscardCheckMessage"));
    // The question is closed before saving, so that the save chooser can open.
    modalState().leaveModal (wasOpen);

    // Yes proceeds only if the save worked; any result other than the three buttons gives 2, which
    // callers that test for nonzero also treat as stop.
    switch (answer)
    {
        case AlertDialogComponent::resultFirst:  return saveLibrary() ? 0 : 1;
        case AlertDialogComponent::resultNo:     return 0;
        case AlertDialogComponent::resultCancel: return 1;
        default:                                 return 2;
    }
}

int getFirstSelectedProgram()
{
    const auto& selection = Singleton<ui::SelectedProgramStatus>::getInstance()->getSelectedPrograms();
    // Takes the first entry of the selection as it is stored.
    return selection.empty() ? -1 : selection.front();
}

int loadProgramFile (const juce::File& file, int programIndex)
{
    x40893_data::ProgramData program;
    // The program is parsed completely before a transaction begins, so a read error leaves no
    // empty undo step.
    const int code = x40893_file::ProgramFileReader (&program).read (file);

    if (code != ReadErrorCode::NoError)
        return code;

    auto& undo = undoManager();
    // Each load becomes its own undo step named LoadProgram.
    undo.beginNewTransaction ("LoadProgram");
    undo.perform (new x40893_action::SetProgramDataAction (programIndex, program));
    return code;
}

int importPresetFile (const juce::File& file)
{
    if (const int code = Singleton<x40893_file::PresetFileManager>::getInstance()->install (file);
        code != ReadErrorCode::NoError)
        return code;

    // After a successful install, the result is the rebuild's code, so a damaged entry already in
    // the catalogue can still surface here.
    return rebuildPresetList();
}

int rebuildPresetList()
{
    auto& presets = dataCenter().presetLibrary;
    // Cleared before reading, so entries gone from the catalogue also leave the list.
    presets.clear();

    // One missing or damaged copy does not hide the presets listed after it.
    const int firstFailure = Singleton<x40893_file::PresetFileManager>::getInstance()->readInstalledPresets (presets);

    // Listeners are told even when some entries failed, because the rest were still read.
    Singleton<data::PresetDataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    notifyCurrentProgram();
    return firstFailure;
}

void openDroppedLibraryFile (const juce::File& file)
{
    // Any nonzero answer (Cancel, a failed save, an open dialog) drops the file without opening
    // it.
    if (checkDiscardChanges() != 0)
        return;

    const int code = openLibraryFile (file);
    if (code != ReadErrorCode::NoError)
        showReadErrorDialog (code);
}

void loadDroppedProgramFile (const juce::File& file)
{
    const auto& selection = Singleton<ui::SelectedProgramStatus>::getInstance()->getSelectedPrograms();
    // No selection, or several selected programs, gives no single target, so the drop is ignored
    // without a message.
    if (selection.size() != 1)
        return;

    const int code = loadProgramFile (file, selection.front());
    if (code != ReadErrorCode::NoError)
        showReadErrorDialog (code);
}

void importDroppedPresetFile (const juce::File& file)
{
    const int code = importPresetFile (file);
    if (code != ReadErrorCode::NoError)
        showReadErrorDialog (code);
}

bool loadUserUnitIntoSlot (int module, const juce::MemoryBlock& record, int slot)
{
    auto& undo = undoManager();

    // Each module has its own action type and transaction name, and the record is built into that
    // module's data type. An unknown module performs nothing and gives false.
    switch (module)
    {
        case UserUnitModuleModFX:
            undo.beginNewTransaction ("LoadUserModFXData");
            return undo.perform (new x40893_action::SetUserModFXDataAction (slot, x40893_data::UserModFXData (record)));
        case UserUnitModuleDelFX:
            undo.beginNewTransaction ("LoadUserDelFXData");
            return undo.perform (new x40893_action::SetUserDelFXDataAction (slot, x40893_data::UserDelFXData (record)));
        case UserUnitModuleRevFX:
            undo.beginNewTransaction ("LoadUserRevFXData");
            return undo.perform (new x40893_action::SetUserRevFXDataAction (slot, x40893_data::UserRevFXData (record)));
        case UserUnitModuleOsc:
            undo.beginNewTransaction ("LoadUserOscData");
            return undo.perform (new x40893_action::SetUserOscDataAction (slot, x40893_data::UserOscData (record)));
        default:
            return false;
    }
}

int getNumUserUnitSlots (int module)
{
    // Counts come from the UserData constants; an unknown module has 0, so any slot index is out
    // of range for it in loadUserUnitFile.
    switch (module)
    {
        case UserUnitModuleModFX: return x40893_data::UserData::numModFXSlots;
        case UserUnitModuleDelFX: return x40893_data::UserData::numDelFXSlots;
        case UserUnitModuleRevFX: return x40893_data::UserData::numRevFXSlots;
        case UserUnitModuleOsc:   return x40893_data::UserData::numOscSlots;
        default:                  return 0;
    }
}
int loadUserUnitFile (const juce::File& file, int slotIndex, int paneModule)
{
    x40893_data::UserUnitData unit;
    int code = x40893_file::UserUnitFileReader (&unit).read (file);

    if (code == ReadErrorCode::NoError)
    {
        // The module is in bits 0 to 6 of the header's target word; a unit without data has none.
        const int module = unit.record.isEmpty()
                               ? 255
                               : UserUnitHeaderPrefix (unit.record.getData(), unit.record.getSize()).getModule();

        // 255 is not one of the module numbers a pane uses, so an empty unit is reported as the
        // wrong module.
        if (module != paneModule)
            code = ReadErrorCode::UserUnitFileWrongModule;
        else if (unit.record.isEmpty() || ! juce::isPositiveAndBelow (slotIndex, getNumUserUnitSlots (module))
                 || ! loadUserUnitIntoSlot (module, unit.record, slotIndex))
            // A slot the list does not have, or an action the model refused, loads nothing.
            code = ReadErrorCode::FailedToImportUserUnitData;
    }

    // Unlike the other load functions, this one shows its own error, so callers must not show the
    // returned code again.
    if (code != ReadErrorCode::NoError)
        showReadErrorDialog (code);

    return code;
}

std::optional<juce::File> chooseFile (const FileChooserRequest& request)
{
    bool wasOpen = false;
    modalState().enterModal (wasOpen);

    std::optional<juce::File> chosen;
    // With another dialog open, the chooser is skipped and nothing is returned, but leaveModal
    // still receives the same flag.
    if (! wasOpen)
        chosen = FileChooserSeam::current().choose (request);

    modalState().leaveModal (wasOpen);
    return chosen;
}

std::optional<juce::File> chooseFileToSave (const juce::String& titleKey, const juce::String& extension, const juce::File& initialFile)
{
    bool wasOpen = false;
    modalState().enterModal (wasOpen);

    if (wasOpen)
        return std::nullopt;

    FileChooserRequest request;
    request.title = CQRVResource::getLocalizedString (titleKey);
    // A single pattern: the extension ".scl" gives "*.scl".
    request.patterns = "*" + extension;
    request.mode = FileChooserRequest::Mode::save;
    request.initialFile = initialFile;

    std::optional<juce::File> target;
    if (const auto chosen = FileChooserSeam::current().choose (request))
    {
        // The checked name can differ from the one the chooser confirmed, so the question about
        // replacing an existing file is asked here, about the file that will actually be written.
        target = file::FileExtensionChecker (extension).check (*chosen);

        if (target->exists())
        {
            const auto answer = AlertDialogComponent::showModal (AlertDialogComponent::kindOkCancel,
                                                                 text ("FileOverwriteCheckTitle"),
                                                                 text ("FileOverwriteCheckMessage") + "\n"
                                                                     + target->getFullPathName());
            // Only the first button keeps the target; Cancel, or closing the box, leaves nothing.
            if (answer != AlertDialogComponent::resultFirst)
                target.reset();
        }
    }

    // The replace question also runs before the bracket closes, so the chooser and the question
    // share one modal bracket.
    modalState().leaveModal (wasOpen);
    return target;
}
} // namespace x40893_application
