/*
 * Loads a whole library from a zip library file into target. ZipLibraryFileReader parses the
 * archive, and any parse error is returned unchanged before target is touched. Otherwise target is
 * reset, then the first favourites record, the programs and the user scale and octave notes are
 * copied over it.
 */
#include "files/LibraryFileReader.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"

#include "data/LibraryData.h"

namespace x40893_file
{
int LibraryFileReader::read (const juce::File& file)
{
    ZipLibraryFileReader reader (file);
    if (const int code = reader.parse(); code != ReadErrorCode::NoError)
        return code;

    // Target is reset first, so slots the file has no data for keep their initial values. When
    // FavoriteDataMissing is returned, target has already been reset.
    target->initialise();
    if (reader.favoriteList.empty())
        return ReadErrorCode::FavoriteDataMissing;

    std::memcpy (target->favorites.programNumbers, reader.favoriteList.front()->favorites.programNumbers,
                 sizeof (target->favorites.programNumbers));

    // Copies up to the smaller of the two counts; e.g. a file with 3 programs replaces programs 0
    // to 2 and leaves the rest initialised.
    for (size_t i = 0; i < reader.programList.size() && i < target->programs.size(); ++i)
        target->programs[i] = reader.programList[i]->program;

    // Only the notes travel with a tuning; the library keeps its own texts.
    for (size_t i = 0; i < reader.tuneScaleList.size() && i < target->tuneScales.size(); ++i)
    {
        const auto& scale = reader.tuneScaleList[i]->tuneScale;
        std::memcpy (target->tuneScales[i].binary, scale.binary, sizeof (scale.binary));
        target->tuneScales[i].hash = scale.hash;
    }

    for (size_t i = 0; i < reader.tuneOctList.size() && i < target->tuneOcts.size(); ++i)
    {
        const auto& octave = reader.tuneOctList[i]->tuneOct;
        std::memcpy (target->tuneOcts[i].binary, octave.binary, sizeof (octave.binary));
        target->tuneOcts[i].hash = octave.hash;
    }

    return ReadErrorCode::NoError;
}
} // namespace x40893_file
