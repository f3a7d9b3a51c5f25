#pragma once

#include "files/FileWriter.h"

namespace x40893_data
{
class ProgramData;
}

namespace x40893_file
{
// Writes a program file: one program.
class ProgramFileWriter : public file::FileWriter
{
public:
    explicit ProgramFileWriter (const x40893_data::ProgramData* target) : target (target) {}

    // A WriteErrorCode; a previous file at the path survives any failure.
    int write (const juce::File& file) override;

private:
    const x40893_data::ProgramData* target;
};
} // namespace x40893_file
