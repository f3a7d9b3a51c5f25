#pragma once

#include "data/tuning/TuneOctData.h"
#include "files/FileReader.h"

namespace x40893_file
{
constexpr int maxScalaDegrees = 512;

// The degree count and the degrees (semitones above degree 0; degree 0 itself is not stored)
// of the last scale file imported successfully.
extern int scalaDegreeCount;
extern float scalaDegrees[maxScalaDegrees];

// Imports a Scala scale file (".scl") into the user scale or user octave that the tuning editor
// works on (currentTuningSlot), through the keyboard map when that map fits the scale. The whole
// tuning is computed and checked first; only then does it go into the edit buffer and the library,
// as one undoable step that marks the library edited.
// Through a map, a user scale takes key k's pitch for entry k, and a user octave key 60 + j's
// pitch above key 60 for entry j; keys the map leaves out keep what the slot held.
// Read codes: 0 imported, 1 the file cannot be opened, 32 the text is not a usable scale, 47 the
// map puts more than a quarter of a user octave outside the range an entry holds (the model,
// the edit buffers and the keyboard map are then unchanged).
class ScalaDataImporter : public file::FileReader
{
public:
    // The target is kept for the reader interface; the import always goes to the edited slot.
    explicit ScalaDataImporter (x40893_data::TuneOctData* target);
    ~ScalaDataImporter() override = default;

    int read (const juce::File& file) override;

    // The same for a file's bytes already in memory (the cap on the file size is the caller's).
    int importText (const juce::MemoryBlock& text);

private:
    x40893_data::TuneOctData* target;

    JUCE_DECLARE_NON_COPYABLE (ScalaDataImporter)
};

// Fill the user scale or user octave edit buffer from scalaDegrees without a map and commit it
// to the editor's slot as one undoable step. A degree count outside 0 to 512, or degrees that
// give no finite pitch, change nothing; the result tells whether the tuning was committed.
bool applyScaleWithoutMap (int degreeCount);
bool applyOctaveWithoutMap (int degreeCount);
} // namespace x40893_file
