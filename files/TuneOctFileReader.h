#pragma once

#include "files/TuningFileReader.h"

namespace x40893_data
{
class TuneOctData;
}

namespace x40893_file
{
// Reads a user-octave file: one user octave (also the sibling models' user-octave files).
class TuneOctFileReader : public TuningFileReader<x40893_data::TuneOctData>
{
public:
    using TuningFileReader::TuningFileReader;
};
} // namespace x40893_file
