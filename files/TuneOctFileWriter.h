#pragma once

#include "files/FileWriter.h"

namespace x40893_data
{
class TuneOctData;
}

namespace x40893_file
{
// Writes a user-octave file: one user octave (also the sibling models' user-octave files).
class TuneOctFileWriter : public file::FileWriter
{
public:
    explicit TuneOctFileWriter (const x40893_data::TuneOctData* target) : target (target) {}

    // A WriteErrorCode; a previous file at the path survives any failure.
    int write (const juce::File& file) override;

private:
    const x40893_data::TuneOctData* target;
};
} // namespace x40893_file
