#pragma once

#include <juce_core/juce_core.h>

namespace file
{
// Reads one file into the data object the concrete reader was built around.
// The result is a ReadErrorCode (0 on success); the caller commits the object only on 0.
class FileReader
{
public:
    virtual ~FileReader() = default;
    virtual int read (const juce::File& file) = 0;
};
} // namespace file
