#pragma once

#include "files/FileReader.h"

namespace x40893_data
{
class PresetData;
}

namespace x40893_file
{
// Reads a preset file (or an installed copy of one): its information and up to 500 programs.
class PresetFileReader : public file::FileReader
{
public:
    explicit PresetFileReader (x40893_data::PresetData* target) : target (target) {}

    // A ReadErrorCode; the caller commits the target only on 0.
    int read (const juce::File& file) override;

private:
    x40893_data::PresetData* target;
};
} // namespace x40893_file
