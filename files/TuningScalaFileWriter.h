#pragma once

#include "files/FileWriter.h"

namespace x40893_file
{
// Exports the user scale or octave that the tuning editor works on (Tuning says which) as a
// Scala scale file: every entry in cents above entry 0, the last one the period, and the
// offset of entry 0, which is kept for the keyboard map written after it.
template <typename Tuning>
class TuningScalaFileWriter : public file::FileWriter
{
public:
    // The target is kept for the writer interface; the export always takes the edited slot.
    explicit TuningScalaFileWriter (Tuning* targetToKeep) : target (targetToKeep) {}
    ~TuningScalaFileWriter() override = default;

    int write (const juce::File& file) override;

private:
    Tuning* target;

    JUCE_DECLARE_NON_COPYABLE (TuningScalaFileWriter)
};
} // namespace x40893_file
