#pragma once

#include <juce_core/juce_core.h>

// Result codes of every reader. The numbers are shown to the user through their message keys
// and stay fixed, including the ones nothing returns any more.
struct ReadErrorCode
{
    enum Value : int
    {
        NoError = 0,
        OpenFile,
        InvalidType,
        InvalidType1,
        InvalidType2,
        InvalidType3,
        InvalidType4,
        InvalidType5,
        InvalidType6,
        InvalidType7,
        InvalidType8,
        ReadData,
        InvalidProgramNumber,
        DifferentTargetDevice,
        FailedToUncompressZipFile,
        FailedToParseXmlDocument,
        InvalidXmlDocument,
        FavoriteDataMissing,
        ProgramDataMissing,
        TuneScaleDataMissing,
        TuneOctDataMissing,
        ScalaDataMissing,
        PresetInformationMissing,
        FailedToReadFavoriteData,
        FailedToReadProgramBinary,
        FailedToReadTuneScaleBinary,
        FailedToReadTuneOctBinary,
        FailedToReadProgramInformation,
        FailedToReadTuneScaleInformation,
        FailedToReadTuneOctInformation,
        FailedToReadPresetInformation,
        FailedToImportPresetData,
        FailedToImportScalaData,
        FailedToImportMapData,
        FailedToReadUserUnitFile,
        InvalidUserUnitFile,
        InvalidModuleForUserUnitFile,
        UserUnitFileMissingManifest,
        UserUnitFileMissingPayload,
        FailedToParseUserUnitManifest,
        FailedToParseUserUnitData,
        FailedToImportUserUnitData,
        FailedToFindFreeModFXSlot,
        FailedToFindFreeDelFXSlot,
        FailedToFindFreeRevFXSlot,
        FailedToFindFreeOscSlot,
        UserUnitFileWrongModule,
        MapPutsOctaveOutOfRange,
        PresetLimitReached,
        numCodes
    };

    // The text-table key of a code ("ReadError" + its name); empty for a number outside the table.
    static juce::String getMessageKey (int code);
};
