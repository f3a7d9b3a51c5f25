#include "files/PreviousFileKeeper.h"
#include "files/SafeFileWriter.h"
#include "files/TemporarySiblingFile.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The writer replaces the file a link points to, so that is the one to keep.
juce::File resolved (const juce::File& requested)
{
    return requested.isSymbolicLink() ? requested.getLinkedTarget() : requested;
}

bool renameFile (const juce::File& from, const juce::File& to)
{
    return std::rename (from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}

// Anything at the name counts, a link to nothing too.
bool occupied (const juce::File& f)
{
    struct stat st;
    return ::lstat (f.getFullPathName().toRawUTF8(), &st) == 0;
}
} // namespace

juce::File PreviousFileKeeper::keptFileFor (const juce::File& requested, int index)
{
    const auto file = resolved (requested);
    const auto name = file.getFileName();
    const auto suffix = ".previous" + (index > 0 ? "-" + juce::String (index) : juce::String());

    // A name stays within 255 bytes, whatever its index: a long one is cut, by characters, and
    // told apart from others cut alike by a hash of the whole.
    if (1 + name.getNumBytesAsUTF8() + juce::String (".previous-" + juce::String (maxKeptCopies)).getNumBytesAsUTF8() <= 255)
        return file.getSiblingFile ("." + name + suffix);

    return file.getSiblingFile ("." + SafeFileWriter::leadingCharacters (name, 200) + "-"
                                + juce::String::toHexString (name.hashCode64()) + suffix);
}

juce::Array<juce::File> PreviousFileKeeper::findLeftOvers (const juce::File& requested)
{
    juce::Array<juce::File> found;
    for (int i = 0; i < maxKeptCopies; ++i)
        if (occupied (keptFileFor (requested, i)))
            found.add (keptFileFor (requested, i));
    return found;
}

PreviousFileKeeper::PreviousFileKeeper (const juce::File& requested)
    : file (resolved (requested))
{
    if (! file.existsAsFile())
        return;

    // Never over a copy kept before: that one may be all that is left of an older file.
    for (int i = 0; i < maxKeptCopies; ++i)
    {
        const auto candidate = keptFileFor (file, i);
        if (! occupied (candidate))
        {
            if (keepAs (candidate))
                kept = candidate;
            else
                keptWhole = false;
            return;
        }
    }

    keptWhole = false;
    stoppedByLeftOvers = true;
}

bool PreviousFileKeeper::keepAs (const juce::File& candidate)
{
    if (::link (file.getFullPathName().toRawUTF8(), candidate.getFullPathName().toRawUTF8()) == 0)
        return true;

    // A copy takes its kept name only once it is whole, so that a run cut short while copying
    // never leaves a part of the file to be taken for the previous one.
    TemporarySiblingFile::removeAbandoned (candidate);
    TemporarySiblingFile copy (candidate);
    juce::FileInputStream in (file);
    if (! copy.isOpen() || ! in.openedOk())
        return false;

    juce::HeapBlock<char> buffer (65536);
    juce::int64 total = 0;
    for (;;)
    {
        const int got = in.read (buffer, 65536);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (! copy.write (buffer, (size_t) got))
            return false;
        total += got;
    }

    return total == file.getSize() && copy.syncAndCheckSize (total) && ! occupied (candidate) && copy.renameOnto (candidate);
}

PreviousFileKeeper::~PreviousFileKeeper()
{
    if (kept != juce::File() && ! retained)
        kept.deleteFile();
}

bool PreviousFileKeeper::putBack()
{
    if (kept == juce::File())
        return file.deleteFile();

    if (! renameFile (kept, file))
    {
        retained = true;
        return false;
    }

    kept = juce::File();
    return true;
}
