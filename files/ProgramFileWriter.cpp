/*
 * Saves one program as a zip library file holding only that program.
 */
#include "files/ProgramFileWriter.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include "data/ProgramData.h"

namespace x40893_file
{
int ProgramFileWriter::write (const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addProgram (*target);
    return writer.writeLibraryFile (file);
}
} // namespace x40893_file
