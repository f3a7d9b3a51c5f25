#include "files/SafeFileWriter.h"
#include "files/WriteErrorCode.h"

#include <cstdio>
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

juce::File SafeFileWriter::makeTemporarySibling (const juce::File& destination)
{
    auto folder = destination.getParentDirectory();
    // Short enough to stay a valid name (255 bytes) beside any destination: cut by bytes, as
    // one character may take four of them.
    const auto stem = "." + leadingCharacters (destination.getFileName(), 60) + ".saving-";
    for (;;)
    {
        auto candidate = folder.getChildFile (stem + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        if (! candidate.exists())
            return candidate;
    }
}

int SafeFileWriter::write (const juce::File& requestedDestination, const void* data, size_t numBytes)
{
    // Saving through a link updates the file it points to, not the link.
    const auto destination = requestedDestination.isSymbolicLink() ? requestedDestination.getLinkedTarget()
                                                                   : requestedDestination;

    // Nothing can be opened for writing where a folder or no folder is.
    if (destination.isDirectory() || ! destination.getParentDirectory().isDirectory())
        return WriteErrorCode::OpenFile;

    const auto temp = makeTemporarySibling (destination);
    {
        juce::FileOutputStream out (temp);
        if (out.failedToOpen())
        {
            temp.deleteFile();
            // A folder that takes no new file cannot let the existing one be replaced either.
            return destination.existsAsFile() ? WriteErrorCode::DeleteFile : WriteErrorCode::OpenFile;
        }

        const bool written = numBytes == 0 || out.write (data, numBytes);
        out.flush(); // also syncs to disk
        if (! written || ! out.getStatus().wasOk())
        {
            temp.deleteFile();
            return WriteErrorCode::WriteData;
        }
    }

    // Short writes (full disk, file-size limits) are not always reported by the stream.
    if (temp.getSize() != (juce::int64) numBytes)
    {
        temp.deleteFile();
        return WriteErrorCode::WriteData;
    }

    // Keep the access rights of the file being replaced.
    struct stat existing;
    if (::stat (destination.getFullPathName().toRawUTF8(), &existing) == 0)
        ::chmod (temp.getFullPathName().toRawUTF8(), existing.st_mode & 07777);

    if (std::rename (temp.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) != 0)
    {
        temp.deleteFile();
        return destination.existsAsFile() ? WriteErrorCode::DeleteFile : WriteErrorCode::OpenFile;
    }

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
