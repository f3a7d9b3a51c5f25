#pragma once

#include "data/tuning/TuneOctData.h"
#include "files/scala/TuningScalaFileWriter.h"

namespace x40893_file
{
// The cents of entry 0 of the user octave last exported; the keyboard map written after the
// scale file takes its reference from it.
extern float octaveExportOffsetCents;

// Exports the user octave that the tuning editor works on as a Scala scale file: 12 degrees in
// cents above key 0, the last one the 1200-cent period, and the offset of key 0.
class OctScalaFileWriter : public TuningScalaFileWriter<x40893_data::TuneOctData>
{
public:
    using TuningScalaFileWriter::TuningScalaFileWriter;
};
} // namespace x40893_file
