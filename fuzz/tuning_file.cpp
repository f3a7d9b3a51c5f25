// User-scale and user-octave files: the members of a tuning archive, zipped by the project's
// own builder and read by both tuning readers. A failed read leaves the target as it was.
#include "FuzzSupport.h"

#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"
#include "files/ReadErrorCode.h"
#include "files/TuneOctFileReader.h"
#include "files/TuneScaleFileReader.h"

#include <cstring>

namespace
{
template <typename Tuning, typename Reader>
void readInto (const juce::File& file)
{
    Tuning tuning, before;
    const int code = Reader (&tuning).read (file);
    fuzz::trace ("tuning", code);
    QZ_FUZZ_EXPECT (code >= 0 && code < ReadErrorCode::numCodes);
    if (code != ReadErrorCode::NoError)
        QZ_FUZZ_EXPECT (std::memcmp (tuning.binary, before.binary, sizeof (tuning.binary)) == 0 && tuning.hash == before.hash);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = fuzz::writeArchive ("input.pvlnqzscl", data, size);
    readInto<x40893_data::TuneScaleData, x40893_file::TuneScaleFileReader> (file);
    readInto<x40893_data::TuneOctData, x40893_file::TuneOctFileReader> (file);
    return 0;
}
