#pragma once

#include "app/fileops/FileChooserSeam.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace x40893_data { class LibraryData; }

// The application's file operations: they turn a file into a change of the model and back,
// decide what is committed (and whether it is undoable), which status changes, and which
// message the user sees. Message thread only. Readers and writers report result codes; a code
// becomes a message only through showReadErrorDialog / showWriteErrorDialog.
namespace x40893_application
{
// The message dialog with the text of the code's key ("ReadError..." / "WriteError..."); not
// shown while another modal dialog is open.
void showReadErrorDialog (int readErrorCode);
void showWriteErrorDialog (int writeErrorCode);

// Reads a library file; only on 0 does it replace the library (replaceLibrary with the file's
// path). Shows nothing.
int openLibraryFile (const juce::File& file);

// Puts another library in place of the whole library, every text included, so nothing of the
// old one stays behind; the path becomes the last-saved file (empty: never saved), the edited
// flag is cleared and the undo history emptied (not undoable). The views hear of it.
void replaceLibrary (const x40893_data::LibraryData& source, const juce::String& lastSavedPath);

// Writes the library; on 0 the path becomes the last-saved file and the edited flag is cleared.
// A failed write leaves the file that was there before as it was.
int saveLibraryFile (const juce::File& file);

// Saves to the last-saved file, or asks for a name when there is none; false when nothing was
// saved (cancelled, or a write error, which has been shown).
bool saveLibrary();
bool saveLibraryAs();

// Before the library is replaced or the program quits: 0 when the caller may go on. An edited
// library asks Yes (save first) / No (discard) / Cancel; Cancel, a failed save or an open modal
// dialog give 1.
int checkDiscardChanges();

// The first selected program, or -1 when none is selected.
int getFirstSelectedProgram();

// Reads a program file into one library position as the undoable transaction "LoadProgram".
int loadProgramFile (const juce::File& file, int programIndex);

// Installs a preset file and rebuilds the list of installed presets. A refused or failed
// installation gives PresetLimitReached or FailedToImportPresetData and rebuilds nothing.
int importPresetFile (const juce::File& file);

// Reads every installed preset of the catalogue into the model. An entry whose file is missing
// or unreadable is left out and the rest are still listed; the code of the first such entry is
// the result (0 when all were read).
int rebuildPresetList();

// What a file dropped on a window does; each shows its own error.
void openDroppedLibraryFile (const juce::File& file);
void loadDroppedProgramFile (const juce::File& file);
void importDroppedPresetFile (const juce::File& file);

// Loads a user-unit package into one slot of the list of the pane's module (1 modulation
// effects, 2 delay effects, 3 reverb effects, 4 oscillators) as one undoable transaction.
// Shows the read-error dialog for a failure and returns the code.
int loadUserUnitFile (const juce::File& file, int slotIndex, int paneModule);

// The slots of a user-unit module (0 for a module without slots), and the commit of a unit
// record into one slot as the module's undoable transaction; false when nothing was stored.
int getNumUserUnitSlots (int module);
bool loadUserUnitIntoSlot (int module, const juce::MemoryBlock& record, int slotIndex);

// Runs the chooser inside the modal bracket; nothing when cancelled or when another modal
// dialog is open.
std::optional<juce::File> chooseFile (const FileChooserRequest& request);

// Asks for a file to write with the given extension forced onto the chosen name. When the file
// so named exists already, the user is asked whether to replace it (the chooser could not ask:
// it saw the name before the extension was added). Nothing when cancelled at either step. The
// chooser opens where 'initialFile' says (see FileChooserRequest).
std::optional<juce::File> chooseFileToSave (const juce::String& titleKey, const juce::String& extension,
                                            const juce::File& initialFile = {});
} // namespace x40893_application
