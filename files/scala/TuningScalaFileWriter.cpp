/*
 * Writes the edited user scale or user octave as a Scala scale file. ExportOf picks, from the
 * tuning type, the slot getter, cents getter, entry names and global offset of that kind. write
 * first reads every note's cents and stores entry 0 as the offset. It then builds the keyboard-map
 * text and finally the scale text and file, so both texts come from the same cents.
 */
#include "files/scala/TuningScalaFileWriter.h"

#include "data/tuning/CurrentTuneOctData.h"
#include "data/tuning/CurrentTuneScaleData.h"
#include "data/DataCenter.h"
#include "files/scala/OctScalaFileWriter.h"
#include "files/scala/ScaleScalaFileWriter.h"
#include "files/scala/TextScalaFileWriter.h"

#include <type_traits>

namespace x40893_file
{
// Set by every write of its kind, also when the file then fails to be written.
float scaleExportOffsetCents = 0.0f;
float octaveExportOffsetCents = 0.0f;

namespace
{
struct ScaleExport
{
    static constexpr const char* entryName = "ScalaS.ScalaS_bin";
    static constexpr const char* scaleName = "ScalaS";
    static int editorSlot() { return x40893_data::CurrentTuneScaleData::getEditorScaleSlot(); }
    static int cents (const TuningNote& note) { return note.getScaleCents(); }
    static float& offsetCents() { return scaleExportOffsetCents; }
};

struct OctaveExport
{
    static constexpr const char* entryName = "ScalaO.ScalaO_bin";
    static constexpr const char* scaleName = "ScalaO";
    static int editorSlot() { return x40893_data::CurrentTuneOctData::getEditorOctaveSlot(); }
    static int cents (const TuningNote& note) { return note.getOctaveCents(); }
    static float& offsetCents() { return octaveExportOffsetCents; }
};

// Any Tuning other than TuneScaleData resolves to OctaveExport.
template <typename Tuning>
using ExportOf = std::conditional_t<std::is_same_v<Tuning, x40893_data::TuneScaleData>, ScaleExport, OctaveExport>;
} // namespace

template <typename Tuning>
int TuningScalaFileWriter<Tuning>::write (const juce::File& file)
{
    using Export = ExportOf<Tuning>;
    const auto& tuning = Singleton<x40893_data::DataCenter>::getInstance()->library.getTuning<Tuning> (Export::editorSlot());

    int cents[Tuning::numNotes];
    for (int i = 0; i < Tuning::numNotes; ++i)
        cents[i] = Export::cents (tuning.getNote (i));

    // Offset and map text are set before the file is written, so they hold even when
    // writeScalaFile fails.
    Export::offsetCents() = (float) cents[0];
    keyboardMapText = TextScalaFileWriter::createKeyboardMapText (cents, Tuning::numNotes);

    TextScalaFileWriter writer;
    writer.addScalaEntry (Export::entryName, TextScalaFileWriter::createTuningText (cents, Tuning::numNotes));
    // The name is recorded on the writer only; writeScalaFile writes no names into the file.
    writer.scaleNames.emplace_back (Export::scaleName);
    return writer.writeScalaFile (file);
}

// The two kinds of tuning are the only ones.
template class TuningScalaFileWriter<x40893_data::TuneScaleData>;
template class TuningScalaFileWriter<x40893_data::TuneOctData>;
} // namespace x40893_file
