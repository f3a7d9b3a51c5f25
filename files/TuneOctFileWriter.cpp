/*
 * Writes the target user octave as a library archive and returns the archive writer's result code.
 */
#include "files/TuneOctFileWriter.h"
#include "files/ZipLibraryFileWriter.h"

#include "data/TuneOctData.h"

namespace x40893_file
{
int TuneOctFileWriter::write (const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addTuneOct (*target);
    return writer.writeTuningFile (file);
}
} // namespace x40893_file
