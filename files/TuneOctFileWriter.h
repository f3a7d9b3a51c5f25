#pragma once

#include "files/TuningFileWriter.h"

namespace x40893_data
{
class TuneOctData;
}

namespace x40893_file
{
// Writes a user-octave file: one user octave (also the sibling models' user-octave files).
class TuneOctFileWriter : public TuningFileWriter<x40893_data::TuneOctData>
{
public:
    using TuningFileWriter::TuningFileWriter;
};
} // namespace x40893_file
