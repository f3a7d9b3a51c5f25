#include "files/PreviousFileKeeper.h"
#include "files/SafeFileWriter.h"

#include <cstdio>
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
} // namespace

juce::File PreviousFileKeeper::keptFileFor (const juce::File& requested)
{
    const auto file = resolved (requested);
    const auto name = file.getFileName();
    const juce::String suffix (".previous");

    // A name stays within 255 bytes: a long one is cut, by characters, and told apart from
    // others cut alike by a hash of the whole.
    if (1 + name.getNumBytesAsUTF8() + suffix.getNumBytesAsUTF8() <= 255)
        return file.getSiblingFile ("." + name + suffix);

    return file.getSiblingFile ("." + SafeFileWriter::leadingCharacters (name, 200) + "-"
                                + juce::String::toHexString (name.hashCode64()) + suffix);
}

PreviousFileKeeper::LeftOver PreviousFileKeeper::putBackLeftOver (const juce::File& requested)
{
    const auto leftOver = keptFileFor (requested);
    if (! leftOver.existsAsFile())
        return leftOver.exists() ? LeftOver::cannotPutBack : LeftOver::none;

    return renameFile (leftOver, resolved (requested)) ? LeftOver::putBack : LeftOver::cannotPutBack;
}

PreviousFileKeeper::PreviousFileKeeper (const juce::File& requested)
    : file (resolved (requested))
{
    if (! file.existsAsFile())
        return;

    // Never over a copy kept before: that one may be all that is left of the file.
    const auto candidate = keptFileFor (file);
    if (! candidate.exists())
    {
        if (::link (file.getFullPathName().toRawUTF8(), candidate.getFullPathName().toRawUTF8()) == 0)
        {
            kept = candidate;
            return;
        }

        // A copy takes its kept name only once it is whole, so that a run cut short while
        // copying never leaves a part of the file to be put back.
        const auto temporary = SafeFileWriter::makeTemporarySibling (file);
        if (file.copyFileTo (temporary) && temporary.getSize() == file.getSize() && renameFile (temporary, candidate))
        {
            kept = candidate;
            return;
        }

        temporary.deleteFile();
    }

    keptWhole = false;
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
