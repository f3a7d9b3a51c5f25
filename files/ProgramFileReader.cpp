/*
 * Loads a single program from a zip library file. Only the first program member is used; a file
 * without one gives ProgramDataMissing.
 */
#include "files/ProgramFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"

#include "data/ProgramData.h"

namespace x40893_file
{
int ProgramFileReader::read (const juce::File& file)
{
    ZipLibraryFileReader reader (file);
    if (const int code = reader.parse(); code != ReadErrorCode::NoError)
        return code;

    if (reader.programList.empty())
        return ReadErrorCode::ProgramDataMissing;

    *target = reader.programList.front()->program;
    return ReadErrorCode::NoError;
}
} // namespace x40893_file
