#pragma once

#include "files/FileReader.h"

namespace x40893_data
{
class ProgramData;
}

namespace x40893_file
{
// Reads a program file: one program.
class ProgramFileReader : public file::FileReader
{
public:
    explicit ProgramFileReader (x40893_data::ProgramData* target) : target (target) {}

    // A ReadErrorCode; the caller commits the target only on 0.
    int read (const juce::File& file) override;

private:
    x40893_data::ProgramData* target;
};
} // namespace x40893_file
