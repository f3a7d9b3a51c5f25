#pragma once

#include "files/FileWriter.h"

namespace x40893_data
{
class LibraryData;
}

namespace x40893_file
{
// Writes a library file: a whole library: 500 programs, the favourites, 6 user scales and 6 user octaves.
class LibraryFileWriter : public file::FileWriter
{
public:
    explicit LibraryFileWriter (const x40893_data::LibraryData* target) : target (target) {}

    // A WriteErrorCode; a previous file at the path survives any failure.
    int write (const juce::File& file) override;

private:
    const x40893_data::LibraryData* target;
};
} // namespace x40893_file
