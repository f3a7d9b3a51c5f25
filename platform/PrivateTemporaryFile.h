#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// A temporary file that only this process can have made: created exclusively (never an
// existing file, never through a symbolic link) under a fresh unique name, readable and
// writable by the user alone, in a folder the caller names (one that belongs to the user).
// The file is deleted when the object goes.
class PrivateTemporaryFile
{
public:
    // Creates the file "<prefix>-<random><suffix>" in the folder; isValid() tells whether that worked.
    PrivateTemporaryFile (const juce::File& folder, const juce::String& prefix, const juce::String& suffix);
    ~PrivateTemporaryFile();

    bool isValid() const noexcept { return file != juce::File(); }
    const juce::File& getFile() const noexcept { return file; }

    // Writes the whole block into the file; false when any of it could not be written.
    bool write (const void* data, size_t numBytes);

private:
    juce::File file;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (PrivateTemporaryFile)
};
} // namespace platform
