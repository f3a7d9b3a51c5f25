#pragma once

#include "files/FileReader.h"

namespace x40893_data
{
class UserUnitData;
}

namespace x40893_file
{
// Reads a user-unit package (".pvlnqzunit", ".ostvunit", ".kvzdigunit" alike): a zip archive
// with "manifest.json" and "payload.bin" in one top folder, turned into one unit record.
class UserUnitFileReader : public file::FileReader
{
public:
    explicit UserUnitFileReader (x40893_data::UserUnitData* target) : target (target) {}

    // A ReadErrorCode; on 0 the target holds the record and an empty status, otherwise it is unchanged.
    int read (const juce::File& file) override;

private:
    x40893_data::UserUnitData* target;
};
} // namespace x40893_file
