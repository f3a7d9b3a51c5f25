/*
 * Saves the whole library as one zip library file: the favourites as an XML member, then every
 * program, user scale and user octave in order. The result is writeLibraryFile's code.
 */
#include "files/LibraryFileWriter.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include "data/LibraryData.h"

namespace x40893_file
{
int LibraryFileWriter::write (const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addFavoriteMember (ZipLibraryFileWriter::favoriteDataName, *target->favorites.createXml());
    for (auto& program : target->programs)
        writer.addProgram (program);
    for (auto& scale : target->tuneScales)
        writer.addTuneScale (scale);
    for (auto& octave : target->tuneOcts)
        writer.addTuneOct (octave);
    return writer.writeLibraryFile (file);
}
} // namespace x40893_file
