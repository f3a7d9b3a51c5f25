/*
 * Checks how user unit packages are read into the data the program keeps for a unit. A package is
 * a zip archive holding a unit folder with a manifest and a payload. Each test builds a package in
 * a temporary folder with the shared archive helpers. readPackage then reads the same file twice:
 * once with ZipUserUnitFileReader for its code and status text, and once with UserUnitFileReader
 * into a fresh UserUnitData, which must return the same code. On success the target holds the
 * assembled record; on any refusal it must keep its initial status and an empty record.
 */
#include "files/ReadErrorCode.h"
#include "files/userunits/UserUnitFileReader.h"
#include "files/userunits/UserUnitRecord.h"
#include "files/userunits/ZipUserUnitFileReader.h"
#include "UserUnitPackageSupport.h"

#include "data/userunits/UserUnitData.h"

using namespace ziptest;
using namespace unitpackage;
using x40893_file::UserUnitFileReader;
using x40893_file::ZipUserUnitFileReader;

namespace
{
// Result of one read: the code and status from the zip reader, and the data UserUnitFileReader
// filled or left as constructed.
struct Outcome
{
    int code;
    juce::String status;
    x40893_data::UserUnitData target;
};

// Writes the package under a new name, so every read sees its own file, then reads it both ways; a
// differing code from the second reader fails the current test, but the outcome is still returned.
Outcome readPackage (const TempFolder& tmp, const Package& package, const juce::String& extension = ".pvlnqzunit")
{
    // Static, so names keep rising across tests and across folders within one run.
    static int counter = 0;
    const auto file = writeFile (tmp / ("u" + juce::String (++counter) + extension), makeArchive (package.members));
    ZipUserUnitFileReader working (file);
    Outcome outcome { working.read(), working.getStatus(), {} };
    EXPECT_EQ (UserUnitFileReader (&outcome.target).read (file), outcome.code);
    return outcome;
}
} // namespace

TEST (UserUnitFileReader, ReadsAPackageIntoARecord)
{
    TempFolder tmp;
    // The extension list ends with an unrelated one that still reads, so the reader does not
    // choose by file extension.
    const auto bin = payload ("UOSC", 3000);
    for (auto extension : { ".pvlnqzunit", ".ostvunit", ".kvzdigunit", ".anything" })
    {
        auto outcome = readPackage (tmp, Package::unit (manifest ("osc", params (2)), bin), extension);
        ASSERT_EQ (outcome.code, ReadErrorCode::NoError) << extension << outcome.status;
        EXPECT_TRUE (outcome.target.status.isEmpty());

        const auto& record = outcome.target.record;
        // The record is the payload plus 1156 bytes: here 3000 + 1156 = 4156, with the payload
        // starting at offset 1024.
        ASSERT_EQ (record.getSize(), 3000u + 1156u);
        EXPECT_EQ (UserUnitRecord::getPayloadLength (record), 3000u);
        EXPECT_EQ (std::memcmp (static_cast<const char*> (record.getData()) + 1024, bin.getData(), 3000), 0);
        const auto header = UserUnitRecord::getHeader (record);
        EXPECT_EQ (header.getModule(), 4);
        EXPECT_EQ (header.getName(), "Wave");
        EXPECT_EQ (header.getParamCount(), 2u);
        EXPECT_EQ (header.getDeveloperId(), 305419896u);
        // The last 132 bytes follow the payload and must all be zero padding.
        for (size_t i = record.getSize() - 132; i < record.getSize(); ++i)
            ASSERT_EQ (record[i], 0);
    }
}

TEST (UserUnitFileReader, RefusesPackagesOfTheWrongShape)
{
    TempFolder tmp;
    const auto okManifest = bytesOf (manifest ("modfx"));
    const auto okPayload = payload ("UMOD", 100);

    // Each case pairs a malformed package with the one code that names its fault. A folder other
    // than unit coming first means the manifest is looked for there and not found. A three-byte
    // payload is too short to hold any magic.
    const struct { const char* what; Package package; int code; } cases[] = {
        { "members at the root", { { { "manifest.json", okManifest }, { "payload.bin", okPayload } } }, ReadErrorCode::InvalidUserUnitFile },
        { "a single member", { { { "unit/manifest.json", okManifest } } }, ReadErrorCode::InvalidUserUnitFile },
        { "other top folder first", { { { "__MACOSX/", {} }, { "unit/manifest.json", okManifest }, { "unit/payload.bin", okPayload } } },
          ReadErrorCode::UserUnitFileMissingManifest },
        { "no payload", { { { "unit/", {} }, { "unit/manifest.json", okManifest }, { "unit/other.bin", okPayload } } },
          ReadErrorCode::UserUnitFileMissingPayload },
        { "manifest not JSON", Package::unit ("{ \"header\": ", okPayload), ReadErrorCode::FailedToParseUserUnitManifest },
        { "manifest field missing", Package::unit ("{ \"header\": { \"platform\": \"parvoline-qz\" } }", okPayload),
          ReadErrorCode::FailedToParseUserUnitManifest },
        { "wrong magic", Package::unit (manifest ("osc", params (0)), payload ("UMOD", 100)), ReadErrorCode::FailedToReadUserUnitFile },
        { "payload too short for a magic", Package::unit (manifest ("modfx"), juce::MemoryBlock ("UMO", 3)),
          ReadErrorCode::FailedToReadUserUnitFile },
    };

    // For each case the code must match, and neither the status text nor the record of the target
    // may change.
    for (auto& c : cases)
    {
        auto outcome = readPackage (tmp, c.package);
        EXPECT_EQ (outcome.code, c.code) << c.what;
        EXPECT_EQ (outcome.target.status, "Uninitialized data.") << c.what; // target untouched
        EXPECT_TRUE (outcome.target.record.isEmpty()) << c.what;
    }

    // A package holding only a folder entry, with no files at all, is refused as not a unit file.
    TempFolder other;
    EXPECT_EQ (readPackage (other, { { { "x/", {} } } }).code, ReadErrorCode::InvalidUserUnitFile);
}

TEST (UserUnitFileReader, StatusExplainsManifestAndRecordFailures)
{
    TempFolder tmp;
    // Writing the manifest's API version in dotted form must make the status quote the offending
    // text as the header parser words it.
    auto badApi = readPackage (tmp, Package::unit (juce::String (manifest ("modfx")).replace ("1.2-3", "1.2.3"), payload ("UMOD", 8)));
    EXPECT_EQ (badApi.code, ReadErrorCode::FailedToParseUserUnitManifest);
    EXPECT_TRUE (badApi.status.contains ("Invalid API version format. (1.2.3)")) << badApi.status;

    auto badMagic = readPackage (tmp, Package::unit (manifest ("osc", params (0)), payload ("UMOD", 8)));
    EXPECT_EQ (badMagic.status, "Binary magic bytes do not match the manifest's declared target module.");

    // A manifest that is not JSON must still leave a message, and one other than the placeholder
    // text.
    auto badJson = readPackage (tmp, Package::unit ("{ nope", payload ("UMOD", 8)));
    EXPECT_FALSE (badJson.status.isEmpty());
    EXPECT_NE (badJson.status, "Unitialized.");
}

TEST (UserUnitFileReader, RefusesWhatDoesNotFitTheHeaderOrTheInstrument)
{
    TempFolder tmp;
    // 61 descriptors fill the header; 62 cannot be stored and are refused before any record exists.
    EXPECT_EQ (readPackage (tmp, Package::unit (manifest ("osc", params (61)), payload ("UOSC", 16))).code, ReadErrorCode::NoError);
    auto tooMany = readPackage (tmp, Package::unit (manifest ("osc", params (62)), payload ("UOSC", 16)));
    EXPECT_EQ (tooMany.code, ReadErrorCode::FailedToParseUserUnitManifest);
    EXPECT_TRUE (tooMany.target.record.isEmpty());

    // A payload far beyond any unit is refused.
    auto huge = readPackage (tmp, Package::unit (manifest ("revfx"), payload ("UREV", ZipUserUnitFileReader::maxPayloadSize + 1)));
    EXPECT_EQ (huge.code, ReadErrorCode::FailedToReadUserUnitFile);
    EXPECT_TRUE (huge.target.record.isEmpty());
    // The payload limit is inclusive: exactly maxPayloadSize bytes still read, while one more is
    // refused.
    EXPECT_EQ (readPackage (tmp, Package::unit (manifest ("revfx"), payload ("UREV", ZipUserUnitFileReader::maxPayloadSize))).code,
               ReadErrorCode::NoError);
}

TEST (UserUnitFileReader, HostileManifestsAreRefusedBeforeParsing)
{
    TempFolder tmp;
    // Brackets nested 200000 deep must come back as the manifest parse failure code.
    const auto deep = juce::String::repeatedString ("[", 200000) + juce::String::repeatedString ("]", 200000);
    auto nested = readPackage (tmp, Package::unit (deep, payload ("UMOD", 8)));
    EXPECT_EQ (nested.code, ReadErrorCode::FailedToParseUserUnitManifest);

    // Brackets inside texts do not count as nesting.
    auto bracketsInName = readPackage (tmp, Package::unit (manifest ("modfx", ", \"note\": \"" + juce::String::repeatedString ("[{", 100) + "\\\"\""),
                                                           payload ("UMOD", 8)));
    // The note text also ends with an escaped quote, so a depth count must follow string escapes
    // to find where the text really ends; the read succeeds.
    EXPECT_EQ (bracketsInName.code, ReadErrorCode::NoError) << bracketsInName.status;

    // Padding with maxManifestSize characters alone puts the manifest past its limit, whatever the
    // rest of it holds.
    const auto padded = manifest ("modfx", ", \"pad\": \"" + juce::String::repeatedString ("x", (int) ZipUserUnitFileReader::maxManifestSize) + "\"");
    EXPECT_EQ (readPackage (tmp, Package::unit (padded, payload ("UMOD", 8))).code, ReadErrorCode::FailedToParseUserUnitManifest);
}

TEST (UserUnitFileReader, HostileArchivesAreRefusedBeforeInflating)
{
    TempFolder tmp;
    auto zip = makeArchive (Package::unit (manifest ("delfx"), payload ("UDEL", 64)).members);
    // Central directory headers are found by their standard zip signature; in the third one, the
    // uncompressed size field at offset 24 is overwritten.
    const auto records = findSignatures (zip, 0x02014b50);
    put32 (zip, records[2] + 24, 0xF0000000u); // payload declares ~4 GB
    const auto file = writeFile (tmp / "bomb.pvlnqzunit", zip);

    x40893_data::UserUnitData target;
    // The declared size alone must stop the read with the uncompress code, and the target stays
    // empty.
    EXPECT_EQ (UserUnitFileReader (&target).read (file), ReadErrorCode::FailedToUncompressZipFile);
    EXPECT_TRUE (target.record.isEmpty());
}
