#pragma once

#include "files/FileWriter.h"

namespace x40893_file
{
// Writes a user-scale or user-octave file (Tuning says which) holding one tuning.
template <typename Tuning>
class TuningFileWriter : public file::FileWriter
{
public:
    explicit TuningFileWriter (const Tuning* tuningToWrite) : target (tuningToWrite) {}

    // A WriteErrorCode; a previous file at the path survives any failure.
    int write (const juce::File& file) override;

private:
    const Tuning* target;
};
} // namespace x40893_file
