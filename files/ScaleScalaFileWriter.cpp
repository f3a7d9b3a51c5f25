/*
 * Exports one library scale as a Scala text file: write picks the scale from currentTuningSlot,
 * collects every note's cents, stores entry 0's cents in scaleExportOffsetCents, then has
 * TextScalaFileWriter build and write the file.
 */
#include "files/ScaleScalaFileWriter.h"

#include "data/DataCenter.h"
#include "files/TextScalaFileWriter.h"
#include "data/TuningGlobals.h"

namespace x40893_file
{
float scaleExportOffsetCents = 0.0f;

ScaleScalaFileWriter::ScaleScalaFileWriter (x40893_data::TuneScaleData* targetToKeep)
    : target (targetToKeep)
{
}

int ScaleScalaFileWriter::write (const juce::File& file)
{
    // Slot 8 selects library scale 2, and any slot below 6 falls back to scale 0.
    const int index = currentTuningSlot >= 6 ? currentTuningSlot - 6 : 0;
    const auto& scale = Singleton<x40893_data::DataCenter>::getInstance()->library.getTuneScale (index);

    int cents[x40893_data::TuneScaleData::numNotes];
    for (int i = 0; i < x40893_data::TuneScaleData::numNotes; ++i)
        cents[i] = scale.getNote (i).getScaleCents();

    scaleExportOffsetCents = (float) cents[0];

    TextScalaFileWriter writer;
    writer.addScalaEntry ("ScalaS.ScalaS_bin", TextScalaFileWriter::createTuningText (cents, x40893_data::TuneScaleData::numNotes));
    writer.scaleNames.emplace_back ("ScalaS");
    return writer.writeScalaFile (file);
}
} // namespace x40893_file
