#pragma once

#include "files/FileReader.h"

namespace x40893_data
{
class TuneOctData;
}

namespace x40893_file
{
// Reads a user-octave file: one user octave (also the sibling models' user-octave files).
class TuneOctFileReader : public file::FileReader
{
public:
    explicit TuneOctFileReader (x40893_data::TuneOctData* target) : target (target) {}

    // A ReadErrorCode; the caller commits the target only on 0.
    int read (const juce::File& file) override;

private:
    x40893_data::TuneOctData* target;
};
} // namespace x40893_file
