#pragma once

#include "data/tuning/TuneScaleData.h"
#include "files/scala/TuningScalaFileWriter.h"

namespace x40893_file
{
// The cents of entry 0 of the user scale last exported; the keyboard map written after the
// scale file takes its reference from it.
extern float scaleExportOffsetCents;

// Exports the user scale that the tuning editor works on as a Scala scale file: 128 degrees in
// cents above entry 0, the last one the 12800-cent period, and the offset of entry 0.
class ScaleScalaFileWriter : public TuningScalaFileWriter<x40893_data::TuneScaleData>
{
public:
    using TuningScalaFileWriter::TuningScalaFileWriter;
};
} // namespace x40893_file
