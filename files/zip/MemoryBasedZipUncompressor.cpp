#include "files/zip/MemoryBasedZipUncompressor.h"

#include "base/Latin1Text.h"

#include <zlib.h>

#include <algorithm>

namespace
{
juce::uint16 readLE16 (const juce::uint8* p) noexcept { return (juce::uint16) (p[0] | (p[1] << 8)); }

juce::uint32 readLE32 (const juce::uint8* p) noexcept
{
    return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
}

const juce::String openFailedText { "Failed to open the zip file for reading" };

constexpr juce::uint32 localHeaderSignature = 0x04034b50;
constexpr juce::uint32 directoryRecordSignature = 0x02014b50;
constexpr int localHeaderFixedSize = 30; // before the name and extra field

// The archive file, counting the reads made from it.
class CountedFileStream final : public juce::InputStream
{
public:
    CountedFileStream (std::unique_ptr<juce::FileInputStream> f, int& counter) : file (std::move (f)), reads (counter) {}

    juce::int64 getTotalLength() override { return file->getTotalLength(); }
    bool isExhausted() override { return file->isExhausted(); }
    juce::int64 getPosition() override { return file->getPosition(); }
    bool setPosition (juce::int64 newPosition) override { return file->setPosition (newPosition); }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        ++reads;
        return file->read (destBuffer, maxBytesToRead);
    }

private:
    std::unique_ptr<juce::FileInputStream> file;
    int& reads;
};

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

    juce::uint8 header[localHeaderFixedSize];
    if (file->read (header, localHeaderFixedSize) == localHeaderFixedSize && readLE32 (header) == localHeaderSignature)
        localHeaderSize = localHeaderFixedSize + readLE16 (header + 26) + readLE16 (header + 28);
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
    input = std::make_unique<juce::BufferedInputStream> (new CountedFileStream (std::move (file), numFileReads), 65536, true);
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
    directoryOffset = (juce::int32) readLE32 (endRecord + 16);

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

        // Where the count says a record is, other bytes (the end record and its comment, when
        // the count is too high) mean the directory is not what the end record describes.
        const auto* record = bytes + cursor;
        if (readLE32 (record) != directoryRecordSignature)
        {
            directoryError = "Zip directory record is damaged";
            entries.clear();
            return;
        }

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

        // A member whose local header and data cannot fit before the directory: refused before
        // anything of it is read (records pointing past the end once cost a read each).
        if (! entry->name.endsWithChar ('/')
            && (juce::int64) entry->headerOffset + localHeaderFixedSize + (juce::int64) entry->compressedSize > directoryOffset)
        {
            directoryError = "Zip member lies outside the archive: " + entry->name;
            entries.clear();
            return;
        }
        entries.push_back (std::move (entry));

        cursor += 46 + nameLength + readLE16 (record + 30) + readLE16 (record + 32);
    }
}

juce::String MemoryBasedZipUncompressor::findMembersInFileOrder (std::vector<const EntryRecord*>& members)
{
    // First what the directory alone tells: the sizes.
    juce::int64 total = 0;
    for (auto& entry : entries)
    {
        if (entry->name.endsWithChar ('/'))
            continue;

        const auto declared = (juce::int64) entry->uncompressedSize;
        if (declared < 0 || declared > maxMemberSize || (! entry->isCompressed && (juce::int64) entry->compressedSize != declared))
            return "Zip member has an invalid size: " + entry->name;

        total += declared;
        if (total > maxArchiveSize)
            return "Zip archive inflates to more than allowed";

        members.push_back (entry.get());
    }

    // Then each local header, in file order so that the reads move forward through the file: a
    // member's range (local header and data) ends where the next begins at the latest, the
    // last one's at the directory. Records sharing bytes would inflate them once per record.
    std::stable_sort (members.begin(), members.end(),
                      [] (const EntryRecord* a, const EntryRecord* b) { return a->headerOffset < b->headerOffset; });

    if (! members.empty() && input == nullptr) // read once already
        return openFailedText;

    for (size_t i = 0; i < members.size(); ++i)
    {
        const auto& member = *members[i];
        juce::uint8 header[localHeaderFixedSize];
        if (! input->setPosition ((juce::int64) member.headerOffset) || input->read (header, localHeaderFixedSize) != localHeaderFixedSize
            || readLE32 (header) != localHeaderSignature)
            return "Zip member's local header is missing: " + member.name;

        const auto end = (juce::int64) member.headerOffset + localHeaderFixedSize + readLE16 (header + 26) + readLE16 (header + 28)
                         + (juce::int64) member.compressedSize;
        const auto limit = i + 1 < members.size() ? (juce::int64) members[i + 1]->headerOffset : directoryOffset;
        if (end > limit)
            return "Zip members overlap: " + member.name;
    }
    return {};
}

juce::String MemoryBasedZipUncompressor::inflate (const EntryRecord& entry, juce::MemoryBlock& block)
{
    auto member = std::make_unique<ZipInputStream> (*this, entry);
    if (! member->hasSource())
        return openFailedText;

    const auto declared = (size_t) entry.uncompressedSize;
    std::unique_ptr<juce::InputStream> stream;
    if (entry.isCompressed)
        stream = std::make_unique<juce::GZIPDecompressorInputStream> (
            new juce::BufferedInputStream (member.release(), 32768, true), true,
            juce::GZIPDecompressorInputStream::deflateFormat, (juce::int64) declared);
    else
        stream = std::move (member);

    // Room grows with what arrives: a declared size alone reserves no more than one chunk.
    constexpr size_t chunk = 32768;
    size_t got = 0;
    while (got < declared)
    {
        const auto wanted = juce::jmin (chunk, declared - got);
        if (block.getSize() < got + wanted)
        {
            const auto room = juce::jmin (declared, juce::jmax (got + wanted, block.getSize() * 2));
            numBytesReserved += (juce::int64) (room - block.getSize());
            block.setSize (room);
        }

        const int n = stream->read (static_cast<char*> (block.getData()) + got, (int) wanted);
        if (n <= 0)
            break;
        got += (size_t) n;
    }

    // A member that ends early, or would inflate past its declared size, is not the member its
    // record describes.
    char beyond = 0;
    if (got != declared || stream->read (&beyond, 1) > 0)
        return "Zip member does not have its declared size: " + entry.name;

    // Bytes changed on the way fail here.
    const auto crc = (juce::uint32) ::crc32 (0, static_cast<const Bytef*> (block.getData()), (uInt) block.getSize());
    if (crc != entry.crc)
        return "Zip member is damaged: " + entry.name;

    return {};
}

juce::String MemoryBasedZipUncompressor::uncompressAll()
{
    // Whatever the outcome, the file is not read again.
    struct CloseWhenDone
    {
        std::unique_ptr<juce::InputStream>& stream;
        ~CloseWhenDone() { stream.reset(); }
    } closeWhenDone { input };

    if (directoryError.isNotEmpty())
        return directoryError;

    std::vector<const EntryRecord*> members;
    if (auto error = findMembersInFileOrder (members); error.isNotEmpty())
        return error;

    // Inflated in file order; kept by directory position, where of several members with one
    // name the first wins.
    std::map<const EntryRecord*, juce::MemoryBlock> inflated;
    for (auto* entry : members)
        if (auto error = inflate (*entry, inflated[entry]); error.isNotEmpty())
            return error;

    for (auto& entry : entries)
        if (auto found = inflated.find (entry.get()); found != inflated.end())
            entryData.emplace (entry->name, std::move (found->second));

    return {};
}

int MemoryBasedZipUncompressor::getIndexOfFileName (const juce::String& name) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->name == name)
            return (int) i;
    return -1;
}
