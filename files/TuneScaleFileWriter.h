#pragma once

#include "files/TuningFileWriter.h"

namespace x40893_data
{
class TuneScaleData;
}

namespace x40893_file
{
// Writes a user-scale file: one user scale (also the sibling models' user-scale files).
class TuneScaleFileWriter : public TuningFileWriter<x40893_data::TuneScaleData>
{
public:
    using TuningFileWriter::TuningFileWriter;
};
} // namespace x40893_file
