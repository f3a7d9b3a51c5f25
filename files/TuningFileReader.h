#pragma once

#include "files/FileReader.h"

namespace x40893_file
{
// Reads a user-scale or user-octave file (Tuning says which): the first tuning of its kind in
// the archive, also from the sibling models' files.
template <typename Tuning>
class TuningFileReader : public file::FileReader
{
public:
    explicit TuningFileReader (Tuning* targetTuning) : target (targetTuning) {}

    // A ReadErrorCode; the caller commits the target only on 0.
    int read (const juce::File& file) override;

private:
    Tuning* target;
};
} // namespace x40893_file
