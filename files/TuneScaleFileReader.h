#pragma once

#include "files/FileReader.h"

namespace x40893_data
{
class TuneScaleData;
}

namespace x40893_file
{
// Reads a user-scale file: one user scale (also the sibling models' user-scale files).
class TuneScaleFileReader : public file::FileReader
{
public:
    explicit TuneScaleFileReader (x40893_data::TuneScaleData* target) : target (target) {}

    // A ReadErrorCode; the caller commits the target only on 0.
    int read (const juce::File& file) override;

private:
    x40893_data::TuneScaleData* target;
};
} // namespace x40893_file
