/*
 * Checks that the extension checker forces one extension onto file names, and that the read and
 * write error codes keep their numbers and map to message keys, with an empty key outside the
 * known range.
 */
#include "files/FileExtensionChecker.h"
#include "files/FileExtensions.h"
#include "files/ReadErrorCode.h"
#include "files/WriteErrorCode.h"

#include <gtest/gtest.h>

TEST (FileExtensionChecker, ForcesTheExtensionOntoTheName)
{
    const auto folder = juce::File ("/some/folder");
    // Only the last extension is replaced, an upper-case form is rewritten as the checker's own,
    // and a name that starts with a dot counts as having no extension yet.
    const struct { const char* name; const char* expected; } cases[] = {
        { "song.pvlnqzlib", "song.pvlnqzlib" },     // already right
        { "song", "song.pvlnqzlib" },               // none
        { "my.song.old.txt", "my.song.old.pvlnqzlib" }, // only the last one is replaced
        { ".hidden", ".hidden.pvlnqzlib" },         // a leading dot is part of the name
        { "song.PVLNQZLIB", "song.pvlnqzlib" },
    };

    file::FileExtensionChecker checker (libraryFileExtension);
    for (auto& c : cases)
    {
        const auto result = checker.check (folder.getChildFile (c.name));
        EXPECT_EQ (result.getFileName(), juce::String (c.expected)) << c.name;
        // The folder must be kept; only the file name changes.
        EXPECT_EQ (result.getParentDirectory(), folder) << c.name;
    }
}

TEST (FileExtensionChecker, AddsTheMissingDot)
{
    EXPECT_EQ (file::FileExtensionChecker ("scl").getExtension(), ".scl");
    EXPECT_EQ (file::FileExtensionChecker (".kbm").getExtension(), ".kbm");
    // An empty extension still gets its dot, so the checker yields just ".".
    EXPECT_EQ (file::FileExtensionChecker ("").getExtension(), ".");
}

TEST (ErrorCodes, KeepTheirNumbersAndKeys)
{
    // There are 49 codes, 0 to 48, and the loop below expects every one of their keys to start
    // with "ReadError".
    EXPECT_EQ ((int) ReadErrorCode::numCodes, 49);
    const struct { int code; const char* key; } reads[] = {
        { ReadErrorCode::NoError, "ReadErrorNoError" },
        { 6, "ReadErrorInvalidType4" },
        { ReadErrorCode::DifferentTargetDevice, "ReadErrorDifferentTargetDevice" },
        { 14, "ReadErrorFailedToUncompressZipFile" },
        { 21, "ReadErrorScalaDataMissing" },
        { ReadErrorCode::FailedToReadPresetInformation, "ReadErrorFailedToReadPresetInformation" },
        { 34, "ReadErrorFailedToReadUserUnitFile" },
        { 40, "ReadErrorFailedToParseUserUnitData" },
        { 46, "ReadErrorUserUnitFileWrongModule" },
        { 47, "ReadErrorMapPutsOctaveOutOfRange" },
        { 48, "ReadErrorPresetLimitReached" },
    };
    for (auto& r : reads)
        EXPECT_EQ (ReadErrorCode::getMessageKey (r.code), juce::String (r.key)) << r.code;
    // The named constant must also keep its number, not only its key.
    EXPECT_EQ ((int) ReadErrorCode::FailedToReadPresetInformation, 30);

    for (int code = 0; code < 49; ++code)
        EXPECT_TRUE (ReadErrorCode::getMessageKey (code).startsWith ("ReadError")) << code;
    // The values just outside the range on both sides give an empty key rather than a neighbour's.
    EXPECT_TRUE (ReadErrorCode::getMessageKey (49).isEmpty());
    EXPECT_TRUE (ReadErrorCode::getMessageKey (-1).isEmpty());

    EXPECT_EQ (WriteErrorCode::getMessageKey (WriteErrorCode::DeleteFile), "WriteErrorDeleteFile");
    EXPECT_EQ (WriteErrorCode::getMessageKey (2), "WriteErrorOpenFile");
    EXPECT_EQ (WriteErrorCode::getMessageKey (3), "WriteErrorWriteData");
    // The write codes stop at 3, so 4 has no key.
    EXPECT_TRUE (WriteErrorCode::getMessageKey (4).isEmpty());
}
