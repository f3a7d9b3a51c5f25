#pragma once

#include "files/TuningFileReader.h"

namespace x40893_data
{
class TuneScaleData;
}

namespace x40893_file
{
// Reads a user-scale file: one user scale (also the sibling models' user-scale files).
class TuneScaleFileReader : public TuningFileReader<x40893_data::TuneScaleData>
{
public:
    using TuningFileReader::TuningFileReader;
};
} // namespace x40893_file
