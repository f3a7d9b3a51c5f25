#include "files/TuneScaleFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/ZipLibraryFileReader.h"

#include "data/TuneScaleData.h"

namespace x40893_file
{
int TuneScaleFileReader::read (const juce::File& file)
{
    ZipLibraryFileReader reader (file);
    if (const int code = reader.parse(); code != ReadErrorCode::NoError)
        return code;

    if (reader.tuneScaleList.empty())
        return ReadErrorCode::TuneScaleDataMissing;

    // The notes only: the file's programmer and comment are checked but not taken over.
    const auto& scale = reader.tuneScaleList.front()->tuneScale;
    std::memcpy (target->binary, scale.binary, sizeof (scale.binary));
    target->hash = scale.hash;
    return ReadErrorCode::NoError;
}
} // namespace x40893_file
