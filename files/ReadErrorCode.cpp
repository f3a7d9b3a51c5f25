/*
 * Maps each read result code to its text-table key by indexing a table laid out in the enum's
 * order.
 */
#include "files/ReadErrorCode.h"

namespace
{
// A key's position is its code, so a key must be added, removed or moved together with its enum
// value; e.g. code 2 yields ReadErrorInvalidType.
const char* const readErrorKeys[] = {
    "ReadErrorNoError",
    "ReadErrorOpenFile",
    "ReadErrorInvalidType",
    "ReadErrorInvalidType1",
    "ReadErrorInvalidType2",
    "ReadErrorInvalidType3",
    "ReadErrorInvalidType4",
    "ReadErrorInvalidType5",
    "ReadErrorInvalidType6",
    "ReadErrorInvalidType7",
    "ReadErrorInvalidType8",
    "ReadErrorReadData",
    "ReadErrorInvalidProgramNumber",
    "ReadErrorDifferentTargetDevice",
    "ReadErrorFailedToUncompressZipFile",
    "ReadErrorFailedToParseXmlDocument",
    "ReadErrorInvalidXmlDocument",
    "ReadErrorFavoriteDataMissing",
    "ReadErrorProgramDataMissing",
    "ReadErrorTuneScaleDataMissing",
    "ReadErrorTuneOctDataMissing",
    "ReadErrorScalaDataMissing",
    "ReadErrorPresetInformationMissing",
    "ReadErrorFailedToReadFavoriteData",
    "ReadErrorFailedToReadProgramBinary",
    "ReadErrorFailedToReadTuneScaleBinary",
    "ReadErrorFailedToReadTuneOctBinary",
    "ReadErrorFailedToReadProgramInformation",
    "ReadErrorFailedToReadTuneScaleInformation",
    "ReadErrorFailedToReadTuneOctInformation",
    "ReadErrorFailedToReadPresetInformation",
    "ReadErrorFailedToImportPresetData",
    "ReadErrorFailedToImportScalaData",
    "ReadErrorFailedToImportMapData",
    "ReadErrorFailedToReadUserUnitFile",
    "ReadErrorInvalidUserUnitFile",
    "ReadErrorInvalidModuleForUserUnitFile",
    "ReadErrorUserUnitFileMissingManifest",
    "ReadErrorUserUnitFileMissingPayload",
    "ReadErrorFailedToParseUserUnitManifest",
    "ReadErrorFailedToParseUserUnitData",
    "ReadErrorFailedToImportUserUnitData",
    "ReadErrorFailedToFindFreeModFXSlot",
    "ReadErrorFailedToFindFreeDelFXSlot",
    "ReadErrorFailedToFindFreeRevFXSlot",
    "ReadErrorFailedToFindFreeOscSlot",
    "ReadErrorUserUnitFileWrongModule",
    "ReadErrorMapPutsOctaveOutOfRange",
    "ReadErrorPresetLimitReached",
};

// Checks only that the counts match; two swapped keys would still compile.
static_assert (sizeof (readErrorKeys) / sizeof (readErrorKeys[0]) == ReadErrorCode::numCodes, "one key per read code");
} // namespace

juce::String ReadErrorCode::getMessageKey (int code)
{
    // Negative codes and codes of numCodes or more return an empty String instead of indexing past
    // the table.
    if (code < 0 || code >= numCodes)
        return {};
    return readErrorKeys[code];
}
