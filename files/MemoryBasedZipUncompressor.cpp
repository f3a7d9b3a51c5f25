/*
 * Reads a zip archive from a juce::File in two stages. The constructor finds the
 * end-of-central-directory record near the file's tail and turns the central directory into
 * EntryRecords. uncompressAll then opens each member through ZipInputStream, inflates or copies it
 * within size limits and checks its CRC-32. Only after every member passes does it move all the
 * data into entryData. A failing member makes it return a message and leaves entryData as it was;
 * success returns an empty string.
 */
#include "files/MemoryBasedZipUncompressor.h"

#include "base/Latin1Text.h"

#include <zlib.h>

namespace
{
// Zip fields are little-endian; e.g. bytes 0x34 0x12 give 0x1234.
juce::uint16 readLE16 (const juce::uint8* p) noexcept { return (juce::uint16) (p[0] | (p[1] << 8)); }

juce::uint32 readLE32 (const juce::uint8* p) noexcept
{
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}

// Returned by uncompressAll when a member's stream cannot be opened.
const juce::String openFailedText { "Failed to open the zip file for reading" };

// Names are UTF-8 when written by this system; other tools may store bytes of a code page,
// which are then taken one by one.
juce::String decodeName (const char* bytes, size_t length)
{
    // Valid UTF-8 is decoded as such; anything else goes to latin1Text, one character per byte.
    if (juce::CharPointer_UTF8::isValidString (bytes, (int) length))
        return juce::String::fromUTF8 (bytes, (int) length);

    return data::latin1Text (bytes, length);
}
} // namespace

//==============================================================================
MemoryBasedZipUncompressor::ZipInputStream::ZipInputStream (MemoryBasedZipUncompressor& o, const EntryRecord& r)
    : owner (o), record (r), file (o.source.createInputStream())
{
    // Each member stream opens its own stream on the archive. On any failure localHeaderSize stays
    // 0, which makes the stream read as exhausted and empty.
    if (file == nullptr || ! file->setPosition ((juce::int64) record.headerOffset))
        return;

    juce::uint8 header[30];
    // The local header is 30 fixed bytes plus the name and extra-field lengths at offsets 26 and
    // 28. E.g. a 12-byte name and no extra field put the data at headerOffset + 42.
    if (file->read (header, 30) == 30 && readLE32 (header) == 0x04034b50)
        localHeaderSize = 30 + readLE16 (header + 26) + readLE16 (header + 28);
}

// The length is that of the stored bytes, which are the compressed ones for a deflated member.
juce::int64 MemoryBasedZipUncompressor::ZipInputStream::getTotalLength() { return (juce::int64) record.compressedSize; }

bool MemoryBasedZipUncompressor::ZipInputStream::isExhausted()
{
    return localHeaderSize == 0 || position >= (juce::int64) record.compressedSize;
}

int MemoryBasedZipUncompressor::ZipInputStream::read (void* destBuffer, int maxBytesToRead)
{
    if (localHeaderSize == 0 || maxBytesToRead <= 0)
        return 0;

    const auto wanted = juce::jmin ((juce::int64) maxBytesToRead, (juce::int64) record.compressedSize - position);
    if (wanted <= 0)
        return 0;

    // position counts from the member's first data byte. The archive stream is re-seeked on every
    // read, so setPosition only has to clamp the number.
    if (! file->setPosition ((juce::int64) record.headerOffset + localHeaderSize + position))
        return 0;

    const int got = file->read (destBuffer, (int) wanted);
    if (got > 0)
        position += got;
    return juce::jmax (0, got);
}

juce::int64 MemoryBasedZipUncompressor::ZipInputStream::getPosition() { return position; }

bool MemoryBasedZipUncompressor::ZipInputStream::setPosition (juce::int64 newPosition)
{
    // Clamped to the member's stored size; the call always reports success.
    position = juce::jlimit ((juce::int64) 0, (juce::int64) record.compressedSize, newPosition);
    return true;
}

//==============================================================================
MemoryBasedZipUncompressor::MemoryBasedZipUncompressor (const juce::File& archive)
    : source (archive)
{
    // Failures leave entries empty, so a later uncompressAll has nothing to inflate and returns an
    // empty string.
    readDirectory();
}

void MemoryBasedZipUncompressor::readDirectory()
{
    std::unique_ptr<juce::InputStream> raw (source.createInputStream());
    if (raw == nullptr)
        return;

    // Does not own raw, which the unique_ptr declared before it deletes after the buffer is gone.
    juce::BufferedInputStream in (raw.get(), 8192, false);
    const auto length = juce::jmax ((juce::int64) 0, in.getTotalLength());

    // Scan backwards in 22-byte blocks for the end record; bytes 22-25 carry the start of the
    // block read before, so a signature straddling two blocks is still seen.
    juce::int64 pos = length;
    // Only the last 1024 bytes are searched. An end record further back leaves entryCount at 0 and
    // nothing is listed.
    const auto lowest = juce::jmax ((juce::int64) 0, length - 1024);
    juce::uint8 scan[32] = {};
    juce::int64 directoryOffset = 0;
    int entryCount = 0;

    while (pos > lowest)
    {
        // Clamping at 0 may make the final block overlap one already scanned; re-reading those
        // bytes is harmless.
        pos = juce::jmax ((juce::int64) 0, pos - 22);
        std::memcpy (scan + 22, scan, 4);

        if (! in.setPosition (pos) || in.read (scan, 22) != 22)
            break;

        bool found = false;
        for (int i = 0; i < 22; ++i)
        {
            if (readLE32 (scan + i) != 0x06054b50)
                continue;

            juce::uint8 endRecord[22];
            // A signature found whose record cannot be read whole still ends the search, with
            // entryCount still 0.
            if (in.setPosition (pos + i) && in.read (endRecord, 22) == 22)
            {
                entryCount = readLE16 (endRecord + 10);
                // The cast makes offsets of 2^31 or more negative, so the check below rejects
                // them.
                directoryOffset = (juce::int32) readLE32 (endRecord + 16);
            }
            found = true;
            break;
        }

        if (found)
            break;
    }

    // A directory larger than any archive we accept is not read into memory.
    if (directoryOffset < 0 || directoryOffset >= length || entryCount <= 0
        || length - directoryOffset > maxArchiveSize)
        return;

    juce::MemoryBlock directory;
    // Taken as everything from the directory start to the end of the file, end record included.
    const auto directorySize = (size_t) (length - directoryOffset);
    if (! in.setPosition (directoryOffset) || in.readIntoMemoryBlock (directory, (ssize_t) directorySize) != directorySize)
        return;

    const auto* bytes = static_cast<const juce::uint8*> (directory.getData());
    size_t cursor = 0;

    for (int n = 0; n < entryCount; ++n)
    {
        // Extra and comment lengths of the record before may have carried the cursor past the end.
        if (cursor > directorySize || directorySize - cursor < 46)
            break;

        const auto* record = bytes + cursor;
        // Each central directory record has 46 fixed bytes; the name length is at 28, the extra
        // and comment lengths at 30 and 32.
        const size_t nameLength = readLE16 (record + 28);
        if (cursor + 46 + nameLength > directorySize)
            break;

        auto entry = std::make_unique<EntryRecord>();
        entry->name = decodeName (reinterpret_cast<const char*> (record + 46), nameLength);
        entry->uncompressedSize = (juce::int32) readLE32 (record + 24);
        entry->compressedSize = readLE32 (record + 20);
        entry->headerOffset = readLE32 (record + 42);
        entry->crc = readLE32 (record + 16);
        // Method 0 means stored; any other method is inflated as deflate.
        entry->isCompressed = readLE16 (record + 10) != 0;
        entries.push_back (std::move (entry));

        // Skips the variable parts; e.g. a 10-byte name, a 4-byte extra field and no comment
        // advance the cursor by 60.
        cursor += 46 + nameLength + readLE16 (record + 30) + readLE16 (record + 32);
    }
}

juce::String MemoryBasedZipUncompressor::uncompressAll()
{
    juce::int64 total = 0;
    EntryMap inflated;

    for (auto& entry : entries)
    {
        // Names ending in a slash are folders and carry no data.
        if (entry->name.endsWithChar ('/'))
            continue;

        // The declared size bounds what is inflated; a hostile record cannot make us allocate more.
        const juce::int64 declared = entry->isCompressed ? (juce::int64) entry->uncompressedSize
                                                         : (juce::int64) entry->compressedSize;
        if (declared < 0 || declared > maxMemberSize)
            return "Zip member has an invalid size: " + entry->name;

        // The running total bounds the whole archive, not just one member.
        total += declared;
        if (total > maxArchiveSize)
            return "Zip archive inflates to more than allowed";

        auto member = std::make_unique<ZipInputStream> (*this, *entry);
        if (! member->hasSource())
            return openFailedText;

        std::unique_ptr<juce::InputStream> stream;
        // The buffered stream takes ownership of the member stream, and the decompressor owns the
        // buffer. Raw deflate is read, limited to the declared size.
        if (entry->isCompressed)
            stream = std::make_unique<juce::GZIPDecompressorInputStream> (
                new juce::BufferedInputStream (member.release(), 32768, true), true,
                juce::GZIPDecompressorInputStream::deflateFormat, declared);
        else
            stream = std::move (member);

        juce::MemoryBlock block;
        if (declared > 0)
        {
            block.setSize ((size_t) declared, false);
            size_t got = 0;
            // Stops early on a short or failing read; the block is then cut to what arrived, and
            // the CRC check rejects it.
            while (got < (size_t) declared)
            {
                const int n = stream->read (static_cast<char*> (block.getData()) + got,
                                            (int) juce::jmin ((size_t) 32768, (size_t) declared - got));
                if (n <= 0)
                    break;
                got += (size_t) n;
            }
            block.setSize (got);
        }

        // A member that could not be read whole, or whose bytes changed, fails here.
        const auto crc = (juce::uint32) ::crc32 (0, static_cast<const Bytef*> (block.getData()), (uInt) block.getSize());
        if (crc != entry->crc)
            return "Zip member is damaged: " + entry->name;

        // Of several members with one name the first in the directory wins.
        inflated.emplace (entry->name, std::move (block));
    }

    // Runs only once all members have passed, so a failure never leaves a partly filled entryData.
    for (auto& item : inflated)
        entryData.emplace (item.first, std::move (item.second));

    return {};
}

// Linear search over the directory order; the first match is returned, or -1 when no entry has the
// name.
int MemoryBasedZipUncompressor::getIndexOfFileName (const juce::String& name) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name == name)
            return (int) i;
    return -1;
}
