#pragma once

#include <juce_core/juce_core.h>

// Keeps a file as it is now, so that a replacement written over it can be taken back: a second
// name for its data where the file system has them (no space needed), else a copy, both beside
// it and hidden. Without a previous file, putting back removes the new one. The kept data go
// with the keeper, unless putting them back failed: then they stay where getKeptFile() says.
//
// The kept copy has a name of its own, the same for every keeper of one file, so that one left
// behind by a run that was cut short is found by the next keeper of that file
// (putBackLeftOver).
class PreviousFileKeeper
{
public:
    explicit PreviousFileKeeper (const juce::File& requested);
    ~PreviousFileKeeper();

    // False when a previous file exists that could not be kept: it must not be replaced then.
    bool canBePutBack() const noexcept { return keptWhole; }

    // Puts the previous file back in place of whatever was written there since. When that
    // fails, the kept copy stays (getKeptFile).
    bool putBack();

    // Where the previous file is kept; a default File when nothing is kept.
    juce::File getKeptFile() const { return kept; }

    // The name under which a keeper of this file keeps its previous contents.
    static juce::File keptFileFor (const juce::File& requested);

    enum class LeftOver
    {
        none,        // nothing kept from an earlier run
        putBack,     // a kept copy was found and is the file again
        cannotPutBack // a kept copy was found and stays where keptFileFor says
    };

    // Puts back a kept copy that an earlier keeper of this file left behind.
    static LeftOver putBackLeftOver (const juce::File& requested);

private:
    juce::File file, kept;
    bool keptWhole = true;
    bool retained = false;

    JUCE_DECLARE_NON_COPYABLE (PreviousFileKeeper)
};
