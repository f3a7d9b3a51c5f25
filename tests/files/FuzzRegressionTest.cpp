// The archives with which the fuzz targets found faults in the file readers, as the targets
// take them: members separated by fuzz::memberSeparator, zipped by the program's own builder;
// for the zip reader, the archive's own bytes.
#include "ZipTestSupport.h"
#include "support/FuzzRegression.h"

#include "data/LibraryData.h"
#include "data/PresetData.h"
#include "data/userunits/UserUnitData.h"
#include "files/LibraryFileReader.h"
#include "files/presets/PresetFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/userunits/UserUnitFileReader.h"
#include "fuzz/FuzzSupport.h"

namespace
{
struct Case
{
    std::string file;
    int code;
};

// Reads every case of a target into a fresh target object through the given reader and
// checks its code; 'unchanged' says whether the target object kept what it held.
template <typename Target, typename Reader>
void readEveryCase (const char* target, const std::vector<Case>& cases, std::function<void (Target&)> mark,
                    std::function<bool (const Target&)> unchanged)
{
    ziptest::TempFolder tmp;
    std::vector<std::string> names;

    for (const auto& c : cases)
    {
        names.push_back (c.file);
        const auto input = fuzzregression::load (target, c.file);
        const auto archive = fuzz::buildArchive (fuzz::splitMembers (static_cast<const uint8_t*> (input.getData()), input.getSize()));
        const auto file = tmp / juce::String (c.file);
        ASSERT_TRUE (file.replaceWithData (archive.getData(), archive.getSize()));

        auto object = std::make_unique<Target>();
        mark (*object);
        EXPECT_EQ (Reader (object.get()).read (file), c.code) << c.file;
        EXPECT_TRUE (unchanged (*object)) << c.file;
    }
    fuzzregression::expectEveryFileListed (target, names);
}
} // namespace

// A table of contents whose tag the framework's parser would have read differently from the
// guard (it then looped for ever).
TEST (FuzzRegression, LibraryFilesAreRefusedAndTheLibraryKept)
{
    readEveryCase<x40893_data::LibraryData, x40893_file::LibraryFileReader> (
        "library_file",
        { { "attribute-without-equals-sign-in-table", ReadErrorCode::FailedToParseXmlDocument } },
        [] (auto& library) { library.programs[0].setProgramName ("Kept"); },
        [] (const auto& library) { return library.programs[0].getProgramName().trimEnd() == "Kept"; });
}

// A large table of contents that is not UTF-8 (read as Latin-1, once a character at a time
// over the whole text so far) and names members the archive lacks.
TEST (FuzzRegression, PresetFilesAreRefusedAndThePresetKept)
{
    readEveryCase<x40893_data::PresetData, x40893_file::PresetFileReader> (
        "preset_file",
        { { "latin-1-table-of-contents", ReadErrorCode::ProgramDataMissing } },
        [] (auto& preset) { preset.information.Name = "Kept"; },
        [] (const auto& preset) { return preset.information.Name == "Kept"; });
}

// Archives that cannot be, as the zip reader's target takes them (the archive's bytes): local
// headers past the end of the file, records sharing one deflate stream, a member declaring
// bytes it does not hold, an end record that counts its comment as a record. Each reader of
// archives refuses them as damaged and keeps what it held.
TEST (FuzzRegression, ArchivesThatCannotBeAreRefusedByEveryReader)
{
    const std::vector<Case> cases { { "records-past-the-end.zip", ReadErrorCode::FailedToUncompressZipFile },
                                    { "records-sharing-one-stream.zip", ReadErrorCode::FailedToUncompressZipFile },
                                    { "member-declaring-what-it-does-not-hold.zip", ReadErrorCode::FailedToUncompressZipFile },
                                    { "end-record-counting-its-comment.zip", ReadErrorCode::FailedToUncompressZipFile } };
    std::vector<std::string> names;

    for (const auto& c : cases)
    {
        names.push_back (c.file);
        const auto file = fuzzregression::folder ("zip_reader").getChildFile (c.file);
        ASSERT_TRUE (file.existsAsFile()) << c.file;

        auto library = std::make_unique<x40893_data::LibraryData>();
        library->programs[0].setProgramName ("Kept");
        EXPECT_EQ (x40893_file::LibraryFileReader (library.get()).read (file), c.code) << c.file;
        EXPECT_EQ (library->programs[0].getProgramName().trimEnd(), "Kept") << c.file;

        x40893_data::UserUnitData unit;
        EXPECT_EQ (x40893_file::UserUnitFileReader (&unit).read (file), c.code) << c.file;
        EXPECT_TRUE (unit.record.isEmpty()) << c.file;
    }
    fuzzregression::expectEveryFileListed ("zip_reader", names);
}
