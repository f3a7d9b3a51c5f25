/*
 * Exports the user octave chosen by currentTuningSlot as a Scala file. The file holds one tuning
 * entry named ScalaO, built from each note's octave cents, and the first note's cents are also
 * left in octaveExportOffsetCents.
 */
#include "files/OctScalaFileWriter.h"

#include "data/DataCenter.h"
#include "files/TextScalaFileWriter.h"
#include "data/TuningGlobals.h"

namespace x40893_file
{
float octaveExportOffsetCents = 0.0f;

OctScalaFileWriter::OctScalaFileWriter (x40893_data::TuneOctData* targetToKeep)
    : target (targetToKeep)
{
}

int OctScalaFileWriter::write (const juce::File& file)
{
    // Slots above 5 fall back to octave 0.
    const int index = currentTuningSlot <= 5 ? currentTuningSlot : 0;
    const auto& octave = Singleton<x40893_data::DataCenter>::getInstance()->library.getTuneOct (index);

    int cents[x40893_data::TuneOctData::numNotes];
    for (int i = 0; i < x40893_data::TuneOctData::numNotes; ++i)
        cents[i] = octave.getNote (i).getOctaveCents();

    octaveExportOffsetCents = (float) cents[0];

    TextScalaFileWriter writer;
    writer.addScalaEntry ("ScalaO.ScalaO_bin", TextScalaFileWriter::createTuningText (cents, x40893_data::TuneOctData::numNotes));
    writer.scaleNames.emplace_back ("ScalaO");
    return writer.writeScalaFile (file);
}
} // namespace x40893_file
