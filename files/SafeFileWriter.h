#pragma once

#include <juce_core/juce_core.h>

// Replaces a file with new contents without ever losing the previous file: the bytes go to a
// temporary file beside the destination, which is checked and then renamed over it. A failure
// at any step leaves the destination as it was and removes the temporary file; one that a write
// killed on its way left behind is removed by the next write to that destination.
// Results are WriteErrorCode values: 0 written; 1 the existing destination cannot be replaced
// (it stays intact); 2 the new file cannot be created; 3 the data could not be written.
class SafeFileWriter
{
public:
    static int write (const juce::File& destination, const void* data, size_t numBytes);
    static int write (const juce::File& destination, const juce::MemoryBlock& data);
    static int write (const juce::File& destination, const juce::String& textAsUtf8);

    // The longest start of a name that takes at most maxBytes in UTF-8, cut between characters.
    static juce::String leadingCharacters (const juce::String& name, int maxBytes);
};
