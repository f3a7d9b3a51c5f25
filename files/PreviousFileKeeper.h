#pragma once

#include <juce_core/juce_core.h>

// Keeps a file as it is now, so that a replacement written over it can be taken back: a second
// name for its data where the file system has them (no space needed), else a copy, both beside
// it and hidden. Without a previous file, putting back removes the new one. The kept data go
// with the keeper.
class PreviousFileKeeper
{
public:
    explicit PreviousFileKeeper (const juce::File& requested);
    ~PreviousFileKeeper();

    // False when a previous file exists that could not be kept: it must not be replaced then.
    bool canBePutBack() const noexcept { return keptWhole; }

    // Puts the previous file back in place of whatever was written there since.
    bool putBack();

private:
    juce::File file, kept;
    bool keptWhole = true;

    JUCE_DECLARE_NON_COPYABLE (PreviousFileKeeper)
};
