#pragma once

#include <juce_core/juce_core.h>

// Keeps a file as it is now, so that a replacement written over it can be taken back: a second
// name for its data where the file system has them (no space needed), else a copy, both beside
// it and hidden. Without a previous file, putting back removes the new one. The kept data go
// with the keeper, unless putting them back failed: then they stay where getKeptFile() says.
//
// A kept copy that a run cut short left behind is never overwritten nor put back: the file there
// now may be newer than it. A keeper then keeps under the next free name of that file's own
// (findLeftOvers lists what earlier keepers left).
class PreviousFileKeeper
{
public:
    explicit PreviousFileKeeper (const juce::File& requested);
    ~PreviousFileKeeper();

    // False when a previous file exists that could not be kept: it must not be replaced then.
    bool canBePutBack() const noexcept { return keptWhole; }

    // Why it could not be kept: every kept name is taken by what earlier keepers left
    // (findLeftOvers). Removing those lets it be kept.
    bool isStoppedByLeftOvers() const noexcept { return stoppedByLeftOvers; }

    // Puts the previous file back in place of whatever was written there since. When that
    // fails, the kept copy stays (getKeptFile).
    bool putBack();

    // Where the previous file is kept; a default File when nothing is kept.
    juce::File getKeptFile() const { return kept; }

    // The names under which keepers of this file keep its previous contents, the first free one
    // taken: index 0 to maxKeptCopies - 1.
    static constexpr int maxKeptCopies = 8;
    static juce::File keptFileFor (const juce::File& requested, int index = 0);

    // What is at those names now: copies that earlier keepers of this file left behind.
    static juce::Array<juce::File> findLeftOvers (const juce::File& requested);

private:
    bool keepAs (const juce::File& candidate);

    juce::File file, kept;
    bool keptWhole = true;
    bool stoppedByLeftOvers = false;
    bool retained = false;

    JUCE_DECLARE_NON_COPYABLE (PreviousFileKeeper)
};
