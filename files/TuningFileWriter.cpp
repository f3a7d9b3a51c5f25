/*
 * Writes one tuning as a library archive. The overloaded add picks addTuneScale or addTuneOct from
 * the tuning's type, and the explicit instantiations provide the two variants.
 */
#include "files/TuningFileWriter.h"

#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"
#include "files/zip/ZipLibraryFileWriter.h"

namespace x40893_file
{
namespace
{
void add (ZipLibraryFileWriter& writer, const x40893_data::TuneScaleData& scale) { writer.addTuneScale (scale); }
void add (ZipLibraryFileWriter& writer, const x40893_data::TuneOctData& octave)  { writer.addTuneOct (octave); }
} // namespace

template <typename Tuning>
int TuningFileWriter<Tuning>::write (const juce::File& file)
{
    ZipLibraryFileWriter writer;
    add (writer, *target);
    // The archive writer's result code is passed on unchanged.
    return writer.writeTuningFile (file);
}

// The two kinds of tuning are the only ones.
template class TuningFileWriter<x40893_data::TuneScaleData>;
template class TuningFileWriter<x40893_data::TuneOctData>;
} // namespace x40893_file
