#pragma once

// The application's numbered commands. Windows bind their buttons to these ids through the
// command manager that ui::ApplicationLink gives them; the application's command table
// describes and carries them out.
namespace ui::commands
{
enum CommandId : int
{
    fileNew = 1,
    fileOpen = 2,
    fileSave = 3,
    fileSaveAs = 4,
    fileLoadProgram = 5,
    fileSaveProgram = 6,
    fileImportUserUnit = 7,
    fileLoadTuning = 8,
    fileSaveTuning = 9,
    fileImportTuningWindow = 10,
    fileImportTuning = 11,
    fileImportTuningMap = 12,
    fileExportTuning = 13,
    fileImportPresetFile = 14,
    fileImportVoicingEditorFile = 15,
    fileSavePreset = 16,
    fileExit = 17,
    fileTuningTemplate = 18,
    editUndo = 19,
    editRedo = 20,
    editCut = 21,
    editCopy = 22,
    editPaste = 23,
    editClear = 24,
    editProgramTuning = 25,
    midiReceiveLibrary = 26,
    midiWriteLibrary = 27,
    midiReceiveProgram = 28,
    midiWriteProgram = 29,
    midiReceiveTuning = 30,
    midiWriteTuning = 31,
    midiTransCurrentTuning = 32,
    optionPreferences = 33,
    optionOpenPresetWindow = 34,
    optionAbout = 35,
    optionInit = 36,
    optionDebugWindow = 37,
    midiReceiveUserEnv = 38,
    midiReceiveUserData = 39,
    midiWriteUserData = 40,

    firstCommand = fileNew,
    lastCommand = midiWriteUserData
};
} // namespace ui::commands
