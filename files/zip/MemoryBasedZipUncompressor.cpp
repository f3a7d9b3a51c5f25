#include "files/zip/MemoryBasedZipUncompressor.h"

#include "base/Latin1Text.h"

#include <zlib.h>

namespace
{
juce::uint16 readLE16 (const juce::uint8* p) noexcept { return (juce::uint16) (p[0] | (p[1] << 8)); }

juce::uint32 readLE32 (const juce::uint8* p) noexcept
{
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}

const juce::String openFailedText { "Failed to open the zip file for reading" };

// Names are UTF-8 when written by this system; other tools may store bytes of a code page,
// which are then taken one by one.
juce::String decodeName (const char* bytes, size_t length)
{
    if (juce::CharPointer_UTF8::isValidString (bytes, (int) length))
        return juce::String::fromUTF8 (bytes, (int) length);

    return data::latin1Text (bytes, length);
}
} // namespace

//==============================================================================
MemoryBasedZipUncompressor::ZipInputStream::ZipInputStream (MemoryBasedZipUncompressor& o, const EntryRecord& r)
    : owner (o), record (r)
{
    auto* file = owner.input.get();
    if (file == nullptr || ! file->setPosition ((juce::int64) record.headerOffset))
        return;

    juce::uint8 header[30];
    if (file->read (header, 30) == 30 && readLE32 (header) == 0x04034b50)
        localHeaderSize = 30 + readLE16 (header + 26) + readLE16 (header + 28);
}

juce::int64 MemoryBasedZipUncompressor::ZipInputStream::getTotalLength() { return (juce::int64) record.compressedSize; }

bool MemoryBasedZipUncompressor::ZipInputStream::isExhausted()
{
    return localHeaderSize == 0 || position >= (juce::int64) record.compressedSize;
}

int MemoryBasedZipUncompressor::ZipInputStream::read (void* destBuffer, int maxBytesToRead)
{
    auto* file = owner.input.get();
    if (file == nullptr || localHeaderSize == 0 || maxBytesToRead <= 0)
        return 0;

    const auto wanted = juce::jmin ((juce::int64) maxBytesToRead, (juce::int64) record.compressedSize - position);
    if (wanted <= 0)
        return 0;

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
    position = juce::jlimit ((juce::int64) 0, (juce::int64) record.compressedSize, newPosition);
    return true;
}

//==============================================================================
MemoryBasedZipUncompressor::MemoryBasedZipUncompressor (const juce::File& archive)
{
    // One open file for the directory and every member; the buffer serves the small members
    // of a library from a few reads.
    auto file = std::make_unique<juce::FileInputStream> (archive);
    if (! file->openedOk() || archive.isDirectory())
        return;

    fileLength = juce::jmax ((juce::int64) 0, file->getTotalLength());
    input = std::make_unique<juce::BufferedInputStream> (file.release(), 65536, true);
    readDirectory();
}

juce::int64 MemoryBasedZipUncompressor::findEndRecord (juce::InputStream& in, juce::int64 length)
{
    // The whole range the format allows is read in one go and searched from its end.
    const auto tailStart = juce::jmax ((juce::int64) 0, length - (endRecordSize + maxCommentLength));
    const auto tailSize = (size_t) (length - tailStart);
    if (tailSize < (size_t) endRecordSize)
        return -1;

    juce::HeapBlock<juce::uint8> tail (tailSize);
    if (! in.setPosition (tailStart) || in.read (tail, (int) tailSize) != (int) tailSize)
        return -1;

    juce::int64 nearest = -1;
    for (auto at = (juce::int64) tailSize - endRecordSize; at >= 0; --at)
    {
        const auto* record = tail + at;
        if (readLE32 (record) != 0x06054b50)
            continue;

        if (at + endRecordSize + readLE16 (record + 20) == (juce::int64) tailSize)
            return tailStart + at;

        if (nearest < 0)
            nearest = tailStart + at;
    }
    return nearest;
}

void MemoryBasedZipUncompressor::readDirectory()
{
    const auto length = fileLength;
    const auto endRecordAt = findEndRecord (*input, length);
    if (endRecordAt < 0)
        return;

    juce::uint8 endRecord[endRecordSize];
    if (! input->setPosition (endRecordAt) || input->read (endRecord, endRecordSize) != endRecordSize)
        return;

    const int entryCount = readLE16 (endRecord + 10);
    const juce::int64 directoryOffset = (juce::int32) readLE32 (endRecord + 16);

    // A directory larger than any archive we accept is not read into memory.
    if (directoryOffset < 0 || directoryOffset >= length || entryCount <= 0
        || length - directoryOffset > maxArchiveSize)
        return;

    juce::MemoryBlock directory;
    const auto directorySize = (size_t) (length - directoryOffset);
    if (! input->setPosition (directoryOffset) || input->readIntoMemoryBlock (directory, (ssize_t) directorySize) != directorySize)
        return;

    const auto* bytes = static_cast<const juce::uint8*> (directory.getData());
    size_t cursor = 0;

    for (int n = 0; n < entryCount; ++n)
    {
        // Extra and comment lengths of the record before may have carried the cursor past the end.
        if (cursor > directorySize || directorySize - cursor < 46)
            break;

        const auto* record = bytes + cursor;
        const size_t nameLength = readLE16 (record + 28);
        if (cursor + 46 + nameLength > directorySize)
            break;

        auto entry = std::make_unique<EntryRecord>();
        entry->name = decodeName (reinterpret_cast<const char*> (record + 46), nameLength);
        entry->uncompressedSize = (juce::int32) readLE32 (record + 24);
        entry->compressedSize = readLE32 (record + 20);
        entry->headerOffset = readLE32 (record + 42);
        entry->crc = readLE32 (record + 16);
        entry->isCompressed = readLE16 (record + 10) != 0;
        entries.push_back (std::move (entry));

        cursor += 46 + nameLength + readLE16 (record + 30) + readLE16 (record + 32);
    }
}

juce::String MemoryBasedZipUncompressor::uncompressAll()
{
    // Whatever the outcome, the file is not read again.
    struct CloseWhenDone
    {
        std::unique_ptr<juce::InputStream>& stream;
        ~CloseWhenDone() { stream.reset(); }
    } closeWhenDone { input };

    // Members that do not overlap hold together at most the file's bytes; records that point at
    // the same bytes again would make us read and inflate them once per record.
    juce::int64 stored = 0;
    for (auto& entry : entries)
        if (! entry->name.endsWithChar ('/'))
            stored += (juce::int64) entry->compressedSize;
    if (stored > fileLength)
        return "Zip members claim more bytes than the archive holds";

    juce::int64 total = 0;
    EntryMap inflated;

    for (auto& entry : entries)
    {
        if (entry->name.endsWithChar ('/'))
            continue;

        // The declared size bounds what is inflated; a hostile record cannot make us allocate more.
        const juce::int64 declared = entry->isCompressed ? (juce::int64) entry->uncompressedSize
                                                         : (juce::int64) entry->compressedSize;
        if (declared < 0 || declared > maxMemberSize)
            return "Zip member has an invalid size: " + entry->name;

        total += declared;
        if (total > maxArchiveSize)
            return "Zip archive inflates to more than allowed";

        auto member = std::make_unique<ZipInputStream> (*this, *entry);
        if (! member->hasSource())
            return openFailedText;

        std::unique_ptr<juce::InputStream> stream;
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

    for (auto& item : inflated)
        entryData.emplace (item.first, std::move (item.second));

    return {};
}

int MemoryBasedZipUncompressor::getIndexOfFileName (const juce::String& name) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name == name)
            return (int) i;
    return -1;
}
