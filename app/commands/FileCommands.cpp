#include "app/commands/FileCommands.h"

#include "app/ApplicationQuit.h"
#include "app/commands/TuningImportExportCommands.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "base/CQRVResource.h"
#include "base/DataEditStatus.h"
#include "base/LastSavedFileStatus.h"
#include "data/ApplicationUndoManager.h"
#include "data/CurrentProgramData.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "files/FileExtensions.h"
#include "files/ReadErrorCode.h"
#include "ui/CommandIds.h"

namespace x40893_menu
{
using namespace x40893_application;

bool performFileCommand (int commandId)
{
    using namespace ui::commands;

    switch (commandId)
    {
        case fileNew:     return newLibrary();
        case fileOpen:    return openLibrary();
        case fileSave:    return saveLibraryCommand();
        case fileSaveAs:  return saveLibraryAsCommand();
        case fileExit:    return exitApplication();

        case fileImportTuning:    importScalaTuning(); return true;
        case fileImportTuningMap: importTuningMap();   return true;
        case fileExportTuning:    exportTuning();      return true;

        // Not built yet: their handlers plug in here. Until then they do nothing.
        case fileLoadProgram:
        case fileSaveProgram:
        case fileImportUserUnit:
        case fileLoadTuning:
        case fileSaveTuning:
        case fileImportTuningWindow:
        case fileImportPresetFile:
        case fileImportVoicingEditorFile:
        case fileSavePreset:
        case fileTuningTemplate:
        default:
            return false;
    }
}

bool newLibrary()
{
    if (checkDiscardChanges() != 0)
        return false;

    Singleton<x40893_data::DataCenter>::getInstance()->library.initialise();
    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    Singleton<application::DataEditStatus>::getInstance()->setEdited (false);

    auto* current = Singleton<x40893_data::CurrentProgramData>::getInstance();
    if (current->source == x40893_data::CurrentProgramData::LibraryProgram)
        current->triggerAsyncUpdate();

    Singleton<application::LastSavedFileStatus>::getInstance()->setLastSavedFile ({});
    Singleton<application::ApplicationUndoManager>::getInstance()->clearUndoHistory();
    return true;
}

bool openLibrary()
{
    if (checkDiscardChanges() == 0)
    {
        FileChooserRequest request;
        request.title = CQRVResource::getLocalizedString ("FileOpenLibraryTitle");
        request.patterns = "*" + libraryFileExtension;
        request.mode = FileChooserRequest::Mode::open;

        if (const auto file = chooseFile (request))
        {
            const int code = openLibraryFile (*file);
            if (code != ReadErrorCode::NoError)
                showReadErrorDialog (code);
        }
    }

    // Also after a stop or a cancelled chooser: the views read the model again.
    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
    return true;
}

bool saveLibraryCommand()
{
    return saveLibrary();
}

bool saveLibraryAsCommand()
{
    return saveLibraryAs();
}

bool exitApplication()
{
    return quitIfAllowed();
}
} // namespace x40893_menu
