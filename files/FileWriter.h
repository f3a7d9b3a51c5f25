#pragma once

#include <juce_core/juce_core.h>

namespace file
{
// Writes the data object the concrete writer was built around to one file.
// The result is a WriteErrorCode (0 on success).
class FileWriter
{
public:
    virtual ~FileWriter() = default;
    virtual int write (const juce::File& file) = 0;
};
} // namespace file
