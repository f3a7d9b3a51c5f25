/*
 * Reads a library archive and copies the first tuning of the requested kind into the target.
 * Overloads taking a null pointer of the tuning type choose the list to search and the error code
 * for an empty list, so one template body serves both kinds. The explicit instantiations at the
 * end provide the two variants.
 */
#include "files/TuningFileReader.h"

#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"
#include "files/ReadErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"

#include <cstring>

namespace x40893_file
{
namespace
{
const x40893_data::TuneScaleData* firstTuning (const ZipLibraryFileReader& reader, const x40893_data::TuneScaleData*)
{
    return reader.tuneScaleList.empty() ? nullptr : &reader.tuneScaleList.front()->tuneScale;
}

const x40893_data::TuneOctData* firstTuning (const ZipLibraryFileReader& reader, const x40893_data::TuneOctData*)
{
    return reader.tuneOctList.empty() ? nullptr : &reader.tuneOctList.front()->tuneOct;
}

int missingCode (const x40893_data::TuneScaleData*) { return ReadErrorCode::TuneScaleDataMissing; }
int missingCode (const x40893_data::TuneOctData*)   { return ReadErrorCode::TuneOctDataMissing; }
} // namespace

template <typename Tuning>
int TuningFileReader<Tuning>::read (const juce::File& file)
{
    ZipLibraryFileReader reader (file);
    if (const int code = reader.parse(); code != ReadErrorCode::NoError)
        return code;

    // This is null when the list is empty. A parse error has already returned, so the target is
    // changed only on success.
    const auto* tuning = firstTuning (reader, (const Tuning*) nullptr);
    if (tuning == nullptr)
        return missingCode ((const Tuning*) nullptr);

    // The notes only: the file's programmer and comment are checked but not taken over.
    std::memcpy (target->binary, tuning->binary, sizeof (tuning->binary));
    // The hash is copied together with the bytes, so both come from the same file member.
    target->hash = tuning->hash;
    return ReadErrorCode::NoError;
}

// The two kinds of tuning are the only ones.
template class TuningFileReader<x40893_data::TuneScaleData>;
template class TuningFileReader<x40893_data::TuneOctData>;
} // namespace x40893_file
