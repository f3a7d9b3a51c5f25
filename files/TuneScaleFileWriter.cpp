/*
 * Writes the target user scale as a library archive and returns the archive writer's result code.
 */
#include "files/TuneScaleFileWriter.h"
#include "files/ZipLibraryFileWriter.h"

#include "data/TuneScaleData.h"

namespace x40893_file
{
int TuneScaleFileWriter::write (const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addTuneScale (*target);
    return writer.writeTuningFile (file);
}
} // namespace x40893_file
