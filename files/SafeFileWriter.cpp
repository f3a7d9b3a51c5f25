#include "files/SafeFileWriter.h"
#include "files/TemporarySiblingFile.h"
#include "files/WriteErrorCode.h"

#include <sys/stat.h>

juce::String SafeFileWriter::leadingCharacters (const juce::String& name, int maxBytes)
{
    juce::String start;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto piece = juce::String::charToString (*p);
        if ((int) (start.getNumBytesAsUTF8() + piece.getNumBytesAsUTF8()) > maxBytes)
            break;
        start += piece;
    }
    return start;
}

int SafeFileWriter::write (const juce::File& requestedDestination, const void* data, size_t numBytes)
{
    // Saving through a link updates the file it points to, not the link.
    const auto destination = requestedDestination.isSymbolicLink() ? requestedDestination.getLinkedTarget()
                                                                   : requestedDestination;

    // Nothing can be opened for writing where a folder or no folder is.
    if (destination.isDirectory() || ! destination.getParentDirectory().isDirectory())
        return WriteErrorCode::OpenFile;

    TemporarySiblingFile::removeAbandoned (destination);

    TemporarySiblingFile temp (destination);
    // A folder that takes no new file cannot let the existing one be replaced either.
    if (! temp.isOpen())
        return destination.existsAsFile() ? WriteErrorCode::DeleteFile : WriteErrorCode::OpenFile;

    if (! temp.write (data, numBytes) || ! temp.syncAndCheckSize ((juce::int64) numBytes))
        return WriteErrorCode::WriteData;

    // Keep the access rights of the file being replaced.
    struct stat existing;
    if (::stat (destination.getFullPathName().toRawUTF8(), &existing) == 0)
        temp.setPermissions (existing.st_mode & 07777);

    if (! temp.renameOnto (destination))
        return destination.existsAsFile() ? WriteErrorCode::DeleteFile : WriteErrorCode::OpenFile;

    return WriteErrorCode::NoError;
}

int SafeFileWriter::write (const juce::File& destination, const juce::MemoryBlock& data)
{
    return write (destination, data.getData(), data.getSize());
}

int SafeFileWriter::write (const juce::File& destination, const juce::String& textAsUtf8)
{
    return write (destination, textAsUtf8.toRawUTF8(), textAsUtf8.getNumBytesAsUTF8());
}
