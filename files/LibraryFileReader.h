#pragma once

#include "files/FileReader.h"

namespace x40893_data
{
class LibraryData;
}

namespace x40893_file
{
// Reads a library file: a whole library: 500 programs, the favourites, 6 user scales and 6 user octaves.
class LibraryFileReader : public file::FileReader
{
public:
    explicit LibraryFileReader (x40893_data::LibraryData* target) : target (target) {}

    // A ReadErrorCode; the caller commits the target only on 0.
    int read (const juce::File& file) override;

private:
    x40893_data::LibraryData* target;
};
} // namespace x40893_file
