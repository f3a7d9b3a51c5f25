/*
 * Serializes in-memory byte blocks into one zip archive. addEntry copies each block into a
 * DataEntry. writeToStream first compresses each entry into memory, then writes its local header,
 * name and data. After all entries come one central-directory record per entry and the end record.
 * The first pass fills in each entry's CRC, compressed size and header offset, and the directory
 * pass reads them back, so writeFlagsAndSizes gives both headers identical fields.
 */
#include "files/zip/MemoryBasedZipBuilder.h"

#include <zlib.h>

namespace
{
// Hours go to bit 11 and up, minutes to bits 5 to 10, and the seconds argument to the low bits as
// given; (0, 0, 0) packs to 0.
constexpr juce::uint16 dosTime (int hours, int minutes, int seconds)
{
    return (juce::uint16) (seconds + (minutes << 5) + (hours << 11));
}

// The year counts from 1980 at bit 9: (2013, 1, 1) gives 1 + (1 << 5) + (33 << 9) = 16929, which
// is 0x4221.
constexpr juce::uint16 dosDate (int year, int month, int day)
{
    return (juce::uint16) (day + (month << 5) + ((year - 1980) << 9));
}

// Every member carries 2013-01-01 00:00:00, never the time of writing.
static_assert (MemoryBasedZipBuilder::fixedTime == dosTime (0, 0, 0)
                   && MemoryBasedZipBuilder::fixedDate == dosDate (2013, 1, 1),
               "fixed stamp is 2013-01-01 00:00:00");
} // namespace

MemoryBasedZipBuilder::DataEntry::DataEntry (const juce::String& name, const juce::MemoryBlock& bytes, int level,
                                             const juce::String& path)
    : fileName (name), data (bytes), compressionLevel (level), storedPath (path.isEmpty() ? name : path)
{
}

// Method 8 (deflate) for any positive level, 0 (stored) otherwise. writeSource must already have
// set crc and compressedSize. The name length is in UTF-8 bytes to match the name written after
// the header.
void MemoryBasedZipBuilder::DataEntry::writeFlagsAndSizes (juce::OutputStream& target) const
{
    target.writeShort (10); // version needed to extract
    target.writeShort (0);  // flags: no encryption, no data descriptor
    target.writeShort (compressionLevel > 0 ? 8 : 0);
    target.writeShort ((short) fixedTime);
    target.writeShort ((short) fixedDate);
    target.writeInt ((int) crc);
    target.writeInt ((int) compressedSize);
    target.writeInt ((int) data.getSize());
    target.writeShort ((short) storedPath.getNumBytesAsUTF8());
    target.writeShort (0); // extra field length
}

// The CRC is taken over the uncompressed bytes before they reach the target, so it is right
// whether the target is a deflater or plain memory; 5000 bytes go as 2048, 2048 and 904.
bool MemoryBasedZipBuilder::DataEntry::writeSource (juce::OutputStream& target)
{
    crc = 0;
    const auto* bytes = static_cast<const Bytef*> (data.getData());
    size_t remaining = data.getSize();

    while (remaining > 0)
    {
        const size_t chunk = juce::jmin ((size_t) 2048, remaining);
        crc = (juce::uint32) ::crc32 (crc, bytes, (uInt) chunk);
        if (! target.write (bytes, chunk))
            return false;
        bytes += chunk;
        remaining -= chunk;
    }

    return true;
}

void MemoryBasedZipBuilder::addEntry (const juce::String& fileName, const juce::MemoryBlock& data,
                                      const juce::String& storedPath)
{
    entries.push_back (std::make_unique<DataEntry> (fileName, data, 5, storedPath));
}

bool MemoryBasedZipBuilder::writeToStream (juce::OutputStream& target)
{
    const auto archiveStart = target.getPosition();

    for (auto& entry : entries)
    {
        juce::MemoryOutputStream compressed (256);

        if (entry->compressionLevel > 0)
        {
            // Raw deflate without a zlib or gzip wrapper, which is what zip method 8 expects.
            juce::GZIPCompressorOutputStream deflater (compressed, entry->compressionLevel,
                                                       juce::GZIPCompressorOutputStream::windowBitsRaw);
            if (! entry->writeSource (deflater))
                return false;
            // the deflater's destructor finishes the stream into 'compressed'
        }
        else if (! entry->writeSource (compressed))
        {
            return false;
        }

        // Read only after the deflater's scope has closed, so the size includes its final flushed
        // bytes.
        entry->compressedSize = (juce::uint32) compressed.getDataSize();
        // Offsets count from where the archive began, so it can be written into a stream that
        // already holds data.
        entry->headerOffset = (juce::uint32) (target.getPosition() - archiveStart);

        target.writeInt (0x04034b50);
        entry->writeFlagsAndSizes (target);
        target.write (entry->storedPath.toRawUTF8(), entry->storedPath.getNumBytesAsUTF8());
        if (compressed.getDataSize() > 0)
            target.write (compressed.getData(), compressed.getDataSize());
    }

    const auto directoryStart = target.getPosition();

    for (auto& entry : entries)
    {
        target.writeInt (0x02014b50);
        target.writeShort (20); // version made by
        entry->writeFlagsAndSizes (target);
        target.writeShort (0); // file comment length
        target.writeShort (0); // disk number start
        target.writeShort (0); // internal attributes
        target.writeInt (0);   // external attributes
        target.writeInt ((int) entry->headerOffset);
        target.write (entry->storedPath.toRawUTF8(), entry->storedPath.getNumBytesAsUTF8());
    }

    const auto directoryEnd = target.getPosition();

    // End record: disk numbers 0, the entry count for this disk and in total, then the directory's
    // size and its offset from the archive start.
    target.writeInt (0x06054b50);
    target.writeShort (0);
    target.writeShort (0);
    target.writeShort ((short) entries.size());
    target.writeShort ((short) entries.size());
    target.writeInt ((int) (directoryEnd - directoryStart));
    target.writeInt ((int) (directoryStart - archiveStart));
    target.writeShort (0); // comment length

    return true;
}
