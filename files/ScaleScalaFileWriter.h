#pragma once

#include "data/TuneScaleData.h"
#include "files/FileWriter.h"

namespace x40893_file
{
// The cents of entry 0 of the user scale last exported; the keyboard map written after the
// scale file takes its reference from it.
extern float scaleExportOffsetCents;

// Exports the user scale that the tuning editor works on as a Scala scale file: 128 degrees in
// cents above entry 0, the last one the 12800-cent period, and the offset of entry 0.
class ScaleScalaFileWriter : public file::FileWriter
{
public:
    // The target is kept for the writer interface; the export always takes the edited slot.
    explicit ScaleScalaFileWriter (x40893_data::TuneScaleData* target);
    ~ScaleScalaFileWriter() override = default;

    int write (const juce::File& file) override;

private:
    x40893_data::TuneScaleData* target;

    JUCE_DECLARE_NON_COPYABLE (ScaleScalaFileWriter)
};
} // namespace x40893_file
