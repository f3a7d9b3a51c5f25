#include "files/TuneOctFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/ZipLibraryFileReader.h"

#include "data/TuneOctData.h"

namespace x40893_file
{
int TuneOctFileReader::read (const juce::File& file)
{
    ZipLibraryFileReader reader (file);
    if (const int code = reader.parse(); code != ReadErrorCode::NoError)
        return code;

    if (reader.tuneOctList.empty())
        return ReadErrorCode::TuneOctDataMissing;

    // The notes only: the file's programmer and comment are checked but not taken over.
    const auto& octave = reader.tuneOctList.front()->tuneOct;
    std::memcpy (target->binary, octave.binary, sizeof (octave.binary));
    target->hash = octave.hash;
    return ReadErrorCode::NoError;
}
} // namespace x40893_file
