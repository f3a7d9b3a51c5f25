#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

// A new hidden file beside a destination, in which that destination's next contents are written
// before they take its name. Its name belongs to that destination alone, and it is locked for as
// long as this object lives: so the next write to the destination can tell a temporary file left
// by a write that was killed (no lock held any more) from one still being written, and remove
// only the first kind (removeAbandoned).
class TemporarySiblingFile
{
public:
    // Creates the file (never over anything at its name). isOpen() tells whether that worked.
    explicit TemporarySiblingFile (const juce::File& destination);

    // Removes the file unless renameOnto moved it.
    ~TemporarySiblingFile();

    bool isOpen() const noexcept { return descriptor >= 0; }
    juce::File getFile() const { return file; }

    // All the bytes, or false.
    bool write (const void* data, size_t numBytes);

    // Everything written is on the disk and there are exactly this many bytes.
    bool syncAndCheckSize (juce::int64 expectedBytes);

    void setPermissions (mode_t mode);

    // Moves the file over the target; afterwards it is the target's and no longer removed here.
    bool renameOnto (const juce::File& target);

    // Removes the temporary files of this destination whose writer is gone: regular files only
    // (a link is never followed nor removed), owned by this user, and not locked by a live writer.
    static void removeAbandoned (const juce::File& destination);

    // The start every temporary name of this destination shares: the whole name where it fits,
    // else a start of it cut between characters and a digest of the whole.
    static juce::String nameStemFor (const juce::String& destinationName);

private:
    void close();

    juce::File file;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (TemporarySiblingFile)
};
