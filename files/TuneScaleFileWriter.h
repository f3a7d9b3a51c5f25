#pragma once

#include "files/FileWriter.h"

namespace x40893_data
{
class TuneScaleData;
}

namespace x40893_file
{
// Writes a user-scale file: one user scale (also the sibling models' user-scale files).
class TuneScaleFileWriter : public file::FileWriter
{
public:
    explicit TuneScaleFileWriter (const x40893_data::TuneScaleData* target) : target (target) {}

    // A WriteErrorCode; a previous file at the path survives any failure.
    int write (const juce::File& file) override;

private:
    const x40893_data::TuneScaleData* target;
};
} // namespace x40893_file
