#pragma once

#include "data/LibraryData.h"
#include "files/LibraryFileWriter.h"

namespace qztest
{
// Writes a library to the file, its first program named so (unnamed: a library as it is made);
// the writer's result code.
inline int writeLibrary (const juce::File& file, const juce::String& firstProgramName = {})
{
    x40893_data::LibraryData library;
    if (firstProgramName.isNotEmpty())
        library.getProgram (0).setProgramName (firstProgramName);
    return x40893_file::LibraryFileWriter (&library).write (file);
}
} // namespace qztest
