#include "files/PreviousFileKeeper.h"
#include "files/SafeFileWriter.h"

#include <cstdio>
#include <unistd.h>

PreviousFileKeeper::PreviousFileKeeper (const juce::File& requested)
    // The writer replaces the file a link points to, so that is the one to keep.
    : file (requested.isSymbolicLink() ? requested.getLinkedTarget() : requested)
{
    if (! file.existsAsFile())
        return;

    kept = SafeFileWriter::makeTemporarySibling (file);
    if (::link (file.getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()) == 0)
        return;

    if (file.copyFileTo (kept) && kept.getSize() == file.getSize())
        return;

    kept.deleteFile();
    kept = juce::File();
    keptWhole = false;
}

PreviousFileKeeper::~PreviousFileKeeper()
{
    if (kept != juce::File())
        kept.deleteFile();
}

bool PreviousFileKeeper::putBack()
{
    if (kept == juce::File())
        return file.deleteFile();

    if (std::rename (kept.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
        return false;

    kept = juce::File();
    return true;
}
