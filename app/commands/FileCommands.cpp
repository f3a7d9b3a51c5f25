/*
 * Carries out the File menu: performFileCommand() maps each command id to a handler, and every
 * listed id reports true once its handler has run, whatever the user chose. Handlers pick files
 * through chooseToOpen() or chooseFileToSave(), read or write through the file classes, and turn
 * any code other than NoError into an error dialog. The commands that replace the whole library
 * ask about unsaved changes first. Tuning loads go through the undo manager as one step each. A
 * user-unit import reads the package, switches to its module's tab, picks a slot there and loads
 * the record into it.
 */
#include "app/commands/FileCommands.h"

#include "app/ApplicationQuit.h"
#include "app/commands/TuningImportExportCommands.h"
#include "app/fileops/ApplicationFileOperations.h"
#include "base/CQRVResource.h"
#include "data/actions/ApplicationUndoManager.h"
#include "data/DataCenter.h"
#include "data/DataChangeBroadcaster.h"
#include "data/PresetData.h"
#include "data/actions/SetTuneOctDataAction.h"
#include "data/actions/SetTuneScaleDataAction.h"
#include "data/tuning/TuningGlobals.h"
#include "data/userunits/UserUnitData.h"
#include "data/userunits/UserUnitHeader.h"
#include "files/FileExtensions.h"
#include "files/presets/PresetFileWriter.h"
#include "files/ProgramFileReader.h"
#include "files/ProgramFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/TuningFileReader.h"
#include "files/TuningFileWriter.h"
#include "files/userunits/UserUnitFileReader.h"
#include "files/alldata/VoicingEditorLibraryDataImporter.h"
#include "files/WriteErrorCode.h"
#include "tuning_ui/TuningImportComponent.h"
#include "tuning_ui/TuningTemplateComponent.h"
#include "ui/CommandIds.h"
#include "ui/CustomTabbedComponent.h"
#include "ui/SelectedUserDelFXStatus.h"
#include "ui/SelectedUserModFXStatus.h"
#include "ui/SelectedUserOscStatus.h"
#include "ui/SelectedUserRevFXStatus.h"
#include "ui/dialogs/PresetInformationEditComponent.h"
#include "window/MainComponent.h"
#include "window/MainWindowManager.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace x40893_menu
{
using namespace x40893_application;

namespace
{
x40893_data::LibraryData& library()
{
    return Singleton<x40893_data::DataCenter>::getInstance()->library;
}

void triggerDataChange()
{
    // The update is asynchronous, so several triggers before the message loop runs again lead to a
    // single reload of the views.
    Singleton<data::DataChangeBroadcaster>::getInstance()->triggerAsyncUpdate();
}

std::optional<juce::File> chooseToOpen (const char* titleKey, const juce::StringArray& extensions,
                                        FileChooserRequest::Mode mode = FileChooserRequest::Mode::open)
{
    FileChooserRequest request;
    request.title = CQRVResource::getLocalizedString (titleKey);
    for (const auto& extension : extensions)
        request.patterns << (request.patterns.isEmpty() ? "" : ";") << "*" << extension;
    request.mode = mode;

    // The file is opened as chosen: forcing an extension onto it would read another file.
    return chooseFile (request);
}

// NoError shows nothing and any other code shows its dialog; reportWrite does the same for writes.
void reportRead (int code)
{
    if (code != ReadErrorCode::NoError)
        showReadErrorDialog (code);
}

void reportWrite (int code)
{
    if (code != WriteErrorCode::NoError)
        showWriteErrorDialog (code);
}

// What the user-unit import needs to know of a module: its page, its list's selection and
// the code for a module whose slots are all taken.
struct UnitModule
{
    // Index of the module's page among the main tabs: 1 for the oscillator, 2 to 4 for the effect
    // modules.
    int tabIndex;
    // Returned when every slot of the module is taken.
    int noFreeSlotCode;
    // Reads the module's current list selection as slot indexes.
    std::vector<int> (*selection)();
    // Replaces that selection.
    void (*select) (const std::vector<int>&);
};

// These templates bind each selection status class to a plain function, so UnitModule can hold
// function pointers.
template <typename Status>
std::vector<int> selectionOf() { return Singleton<Status>::getInstance()->getSelectedSlots(); }

template <typename Status>
void selectIn (const std::vector<int>& rows) { Singleton<Status>::getInstance()->setSelectedSlots (rows); }

// Maps a header module number to its entry; a number that is none of the four module constants
// gives nullptr, which placeUserUnit reports as an invalid module.
const UnitModule* findUnitModule (int module)
{
    static const UnitModule modFX { 2, ReadErrorCode::FailedToFindFreeModFXSlot,
                                    selectionOf<ui::SelectedUserModFXStatus>, selectIn<ui::SelectedUserModFXStatus> };
    static const UnitModule delFX { 3, ReadErrorCode::FailedToFindFreeDelFXSlot,
                                    selectionOf<ui::SelectedUserDelFXStatus>, selectIn<ui::SelectedUserDelFXStatus> };
    static const UnitModule revFX { 4, ReadErrorCode::FailedToFindFreeRevFXSlot,
                                    selectionOf<ui::SelectedUserRevFXStatus>, selectIn<ui::SelectedUserRevFXStatus> };
    static const UnitModule osc { 1, ReadErrorCode::FailedToFindFreeOscSlot,
                                  selectionOf<ui::SelectedUserOscStatus>, selectIn<ui::SelectedUserOscStatus> };

    switch (module)
    {
        case UserUnitModuleModFX: return &modFX;
        case UserUnitModuleDelFX: return &delFX;
        case UserUnitModuleRevFX: return &revFX;
        case UserUnitModuleOsc:   return &osc;
        default:                  return nullptr;
    }
}

// An unknown module counts as having no empty slot. The slot must lie below that module's slot
// count, because it indexes the array directly.
bool isSlotEmpty (int module, int slot)
{
    const auto& units = Singleton<x40893_data::DataCenter>::getInstance()->userData;

    switch (module)
    {
        case UserUnitModuleModFX: return units.userModFXData[(size_t) slot].isEmpty();
        case UserUnitModuleDelFX: return units.userDelFXData[(size_t) slot].isEmpty();
        case UserUnitModuleRevFX: return units.userRevFXData[(size_t) slot].isEmpty();
        case UserUnitModuleOsc:   return units.userOscData[(size_t) slot].isEmpty();
        default:                  return false;
    }
}

// The page's table shows the chosen row selected; the list's selection status follows it.
juce::ListBox* findList (juce::Component& component)
{
    // Searches depth first, the component itself before its children in order, and returns the
    // first ListBox found.
    if (auto* list = dynamic_cast<juce::ListBox*> (&component))
        return list;

    for (auto* child : component.getChildren())
        if (auto* list = findList (*child))
            return list;

    return nullptr;
}

void selectRowOnPage (juce::Component& page, int row)
{
    // Scrolls the row into view and deselects the others; a page with no list still keeps the
    // status selection set by the caller.
    if (auto* list = findList (page))
        list->selectRow (row, false, true);
}

// Steps 3 to 9 of the import once the package has been read: the page, the slot and the commit.
int placeUserUnit (const x40893_data::UserUnitData& unit)
{
    // Takes the module number from the record's header; an empty record has no header, and -1 is
    // used in its place.
    const int module = unit.record.isEmpty()
                           ? -1
                           : UserUnitHeaderPrefix (unit.record.getData(), unit.record.getSize()).getModule();
    const auto* info = findUnitModule (module);
    if (info == nullptr)
        return ReadErrorCode::InvalidModuleForUserUnitFile;

    auto* windows = Singleton<x40893_ui::MainWindowManager>::getInstance();
    // Without a main window there is no page to place the unit on, so the import fails.
    auto* main = windows->getMainWindow() != nullptr ? windows->getMainComponent() : nullptr;
    if (main == nullptr)
        return ReadErrorCode::FailedToImportUserUnitData;

    auto& tabs = main->getTabs();
    const int previousTab = tabs.getCurrentTabIndex();
    // The tab the user was on is kept, so that the slot choice below can tell whether the module's
    // page was already showing.
    if (previousTab != info->tabIndex)
        tabs.setCurrentTabIndex (info->tabIndex, true);

    auto* page = tabs.getTabContentComponent (info->tabIndex);
    if (page == nullptr)
        return ReadErrorCode::FailedToImportUserUnitData;

    // On the page the user is looking at, the selected slot is the target (replaced when taken);
    // otherwise the first free slot.
    int slot = -1;
    const auto selected = info->selection();
    // If the page was showing with rows {5, 2, 7} selected, the unit goes to slot 2 and replaces
    // whatever is there.
    if (previousTab == info->tabIndex && ! selected.empty())
    {
        // A row the module does not have would land in the spare slot and be lost.
        slot = *std::min_element (selected.begin(), selected.end());
        if (! juce::isPositiveAndBelow (slot, getNumUserUnitSlots (module)))
            return ReadErrorCode::FailedToImportUserUnitData;
    }
    else
    {
        // Stops at the first empty slot: with slots 0 and 1 taken and slot 2 empty, slot becomes 2
        // and the loop's slot < 0 test ends it.
        for (int i = 0; i < getNumUserUnitSlots (module) && slot < 0; ++i)
            if (isSlotEmpty (module, i))
                slot = i;

        if (slot < 0)
            return info->noFreeSlotCode;
    }

    // The status selection and the table row are both set to the target before loading, so they
    // point there even if the load then fails.
    info->select ({ slot });
    selectRowOnPage (*page, slot);

    // The load's success or failure becomes NoError or the general import failure code.
    return loadUserUnitIntoSlot (module, unit.record, slot) ? (int) ReadErrorCode::NoError
                                                            : (int) ReadErrorCode::FailedToImportUserUnitData;
}

// The slot being edited: 0-5 a user octave, 6-11 a user scale (slot - 6).
bool isOctaveSlot (int slot) { return slot < 6; }

// The files of one kind of tuning: what Load Tuning offers, and what Save Tuning writes.
struct TuningFiles
{
    // Key of the localised title for the open dialog.
    const char* loadTitleKey;
    // Extensions the open dialog offers.
    juce::StringArray loadExtensions;
    const char* saveTitleKey;
    // Extension the save dialog asks for.
    juce::String saveExtension;
    // Name of the undo transaction for a load.
    const char* transaction;
};

// Octave files accept four extensions and scale files three; both save only with the first one
// listed.
const TuningFiles octaveFiles { "FileLoadTuneOctTitle",
                                { tuneOctFileExtension, parvolineTuneOctFileExtension, solvarineTuneOctFileExtension,
                                  ostinaveTuneOctFileExtension },
                                "FileSaveTuneOctTitle", tuneOctFileExtension, "LoadTuneOct" };

const TuningFiles scaleFiles { "FileLoadTuneScaleTitle",
                               { tuneScaleFileExtension, parvolineTuneScaleFileExtension, solvarineTuneScaleFileExtension },
                               "FileSaveTuneScaleTitle", tuneScaleFileExtension, "LoadTuneScale" };

template <typename Tuning, typename Action>
void loadTuningFile (int index, const TuningFiles& files)
{
    const auto file = chooseToOpen (files.loadTitleKey, files.loadExtensions, FileChooserRequest::Mode::openSeveral);
    if (! file.has_value())
        return;

    Tuning tuning;
    // A file that fails to read shows its error and leaves the slot and the undo history
    // untouched.
    if (const int code = x40893_file::TuningFileReader<Tuning> (&tuning).read (*file); code != ReadErrorCode::NoError)
    {
        showReadErrorDialog (code);
        return;
    }

    auto& undo = *Singleton<application::ApplicationUndoManager>::getInstance();
    // Each load is its own undo step, named after the kind of tuning.
    undo.beginNewTransaction (files.transaction);
    undo.perform (new Action (index, tuning));
}

template <typename Tuning>
void saveTuningFile (const Tuning& tuning, const TuningFiles& files)
{
    // A cancelled save chooser writes nothing; a failed write shows its dialog.
    if (const auto file = chooseFileToSave (files.saveTitleKey, files.saveExtension))
        reportWrite (x40893_file::TuningFileWriter<Tuning> (&tuning).write (*file));
}
} // namespace

bool performFileCommand (int commandId)
{
    using namespace ui::commands;

    // Listed ids report true even when the user cancels; only an id not listed here gives false.
    switch (commandId)
    {
        case fileNew:                     return newLibrary();
        case fileOpen:                    return openLibrary();
        case fileSave:                    return saveLibraryCommand();
        case fileSaveAs:                  return saveLibraryAsCommand();
        case fileLoadProgram:             return loadProgram();
        case fileSaveProgram:             return saveProgram();
        case fileImportUserUnit:          return importUserUnit();
        case fileLoadTuning:              return loadTuning();
        case fileSaveTuning:              return saveTuning();
        case fileImportTuningWindow:      return importTuningWindow();
        case fileImportTuning:            importScalaTuning(); return true;
        case fileImportTuningMap:         importTuningMap();   return true;
        case fileExportTuning:            exportTuning();      return true;
        case fileImportPresetFile:        return importPresetFile();
        case fileImportVoicingEditorFile: return importVoicingEditorFile();
        case fileSavePreset:              return savePreset();
        case fileExit:                    return exitApplication();
        case fileTuningTemplate:          return tuningTemplate();
        default:                          return false;
    }
}

bool newLibrary()
{
    // Any non-zero answer stops the command, which still counts as handled.
    if (checkDiscardChanges() != 0)
        return true;

    // A fresh object: initialise() alone would leave the old programs' and tunings' texts.
    replaceLibrary (*std::make_unique<x40893_data::LibraryData>(), {});
    return true;
}

bool openLibrary()
{
    // Only an answer of 0 goes on to the chooser; any other answer skips straight to the refresh.
    if (checkDiscardChanges() == 0)
        if (const auto file = chooseToOpen ("FileOpenLibraryTitle", { libraryFileExtension }))
            reportRead (openLibraryFile (*file));

    // Also after a stop or a cancelled chooser: the views read the model again.
    triggerDataChange();
    return true;
}

bool saveLibraryCommand()
{
    saveLibrary();
    return true;
}

bool saveLibraryAsCommand()
{
    saveLibraryAs();
    return true;
}

bool loadProgram()
{
    const int program = getFirstSelectedProgram();

    // A negative value means no program is selected; the command then does nothing but still
    // refreshes the views.
    if (program >= 0)
        if (const auto file = chooseToOpen ("FileLoadProgramTitle", { programFileExtension }))
            reportRead (loadProgramFile (*file, program));

    triggerDataChange();
    return true;
}

bool saveProgram()
{
    const int program = getFirstSelectedProgram();

    // The selected program is written exactly as it stands in the library; a cancelled chooser
    // writes nothing.
    if (program >= 0)
        if (const auto file = chooseFileToSave ("FileSaveProgramTitle", programFileExtension))
            reportWrite (x40893_file::ProgramFileWriter (&library().getProgram (program)).write (*file));

    return true;
}

bool importUserUnit()
{
    // Accepts any of the three unit package extensions.
    const auto file = chooseToOpen ("FileImportUserUnitTitle",
                                    { userUnitFileExtension, ostinaveUserUnitFileExtension, kavritUserUnitFileExtension });
    if (! file.has_value())
        return true;

    int code;
    {
        x40893_data::UserUnitData unit;
        code = x40893_file::UserUnitFileReader (&unit).read (*file);
        // Placement runs only after a clean read, and its code then stands for the whole import.
        if (code == ReadErrorCode::NoError)
            code = placeUserUnit (unit);
    }

    // Success refreshes the views; a failure shows the dialog for its code, whichever step
    // produced it.
    if (code != ReadErrorCode::NoError)
        showReadErrorDialog (code);
    else
        triggerDataChange();

    return true;
}

bool loadTuning()
{
    // The slot the file was chosen for, also should the page change while the chooser is open.
    const int slot = currentTuningSlot;

    // Slots 0 to 5 load an octave at the same index, and slots 6 to 11 load a scale at slot - 6,
    // so slot 8 loads scale 2.
    if (isOctaveSlot (slot))
        loadTuningFile<x40893_data::TuneOctData, x40893_action::SetTuneOctDataAction> (slot, octaveFiles);
    else
        loadTuningFile<x40893_data::TuneScaleData, x40893_action::SetTuneScaleDataAction> (slot - 6, scaleFiles);

    return true;
}

bool saveTuning()
{
    const int slot = currentTuningSlot;

    // Uses the same split as loading, so slot 8 saves scale 2.
    if (isOctaveSlot (slot))
        saveTuningFile (library().getTuneOct (slot), octaveFiles);
    else
        saveTuningFile (library().getTuneScale (slot - 6), scaleFiles);

    return true;
}

bool importTuningWindow()
{
    // Opens the modal import dialog; the command counts as handled whatever the dialog does.
    TuningImportComponent::showModally();
    return true;
}

bool importPresetFile()
{
    // The qualified name reaches the application's import; unqualified, it would resolve to this
    // handler and call it again.
    if (const auto file = chooseToOpen ("FileImportPresetTitle", { presetFileExtension }))
        reportRead (x40893_application::importPresetFile (*file));

    return true;
}

bool importVoicingEditorFile()
{
    // It replaces the library as Open does, so the edits are offered for saving first.
    if (checkDiscardChanges() != 0)
        return true;

    // The chooser comes only after the check about unsaved changes, so cancelling here still
    // leaves the current library in place.
    const auto file = chooseToOpen ("FileImportVeTitle", { voicingEditorFileExtension });
    if (! file.has_value())
        return true;

    // Reads into a separate library, so a failed import leaves the current one exactly as it was.
    auto imported = std::make_unique<x40893_data::LibraryData>();
    const int code = x40893_file::VoicingEditorLibraryDataImporter (imported.get()).read (*file);
    if (code != ReadErrorCode::NoError)
    {
        showReadErrorDialog (code);
        return true;
    }

    // Imported, not opened: saving asks for a name of the library's own kind.
    replaceLibrary (*imported, {});
    return true;
}

bool savePreset()
{
    // The file is chosen before the information is asked for; cancelling either step writes
    // nothing.
    const auto file = chooseFileToSave ("FileSavePresetTitle", presetFileExtension);
    if (! file.has_value())
        return true;

    const auto information = PresetInformationEditComponent::askForInformation();
    if (! information.has_value())
        return true;

    auto preset = std::make_unique<x40893_data::PresetData>();
    preset->information = *information;

    // The programs' bytes only: the programmer and comment texts stay out of a preset.
    for (int i = 0; i < x40893_data::PresetData::numPrograms; ++i)
    {
        // Preset program i takes library program i, so the library must hold at least
        // PresetData::numPrograms programs.
        const auto& source = library().getProgram (i);
        auto& target = preset->getProgram (i);
        std::memcpy (target.binary, source.binary, sizeof (target.binary));
        // The hash is copied along with the bytes it belongs to instead of being computed again.
        target.hash = source.hash;
        target.information = {};
    }

    reportWrite (x40893_file::PresetFileWriter (preset.get()).write (*file));
    return true;
}

bool exitApplication()
{
    // quitIfAllowed() decides whether the program ends; the command counts as handled either way.
    quitIfAllowed();
    return true;
}

bool tuningTemplate()
{
    // Opens the template dialog modally; the command counts as handled whatever it returns.
    TuningTemplateComponent::showModally();
    return true;
}
} // namespace x40893_menu
