#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

// Opens a zip archive on disk, reads its central directory and inflates every member into
// memory, keyed by member name. Stored and deflated members only; no zip64, one disk.
// Archives may come from third parties, so an archive that cannot be is refused whole: a
// directory record without its signature, a member whose local header and data do not lie
// before the directory, members whose ranges (local header and data) overlap, a member that
// does not inflate to exactly the size its record declares or whose bytes do not match its
// checksum. What a member and the whole archive may inflate to is capped, and the checks that
// need no reading come before any member is read. The file is opened once, when the reader is
// built, and released once everything is inflated.
class MemoryBasedZipUncompressor
{
public:
    class EntryRecord
    {
    public:
        virtual ~EntryRecord() = default;

        juce::String name;
        juce::int32 uncompressedSize = 0;
        juce::uint32 compressedSize = 0;
        juce::uint32 headerOffset = 0;
        juce::uint32 crc = 0;
        bool isCompressed = false;
    };

    // One member's stored bytes as a stream, found through its local header.
    class ZipInputStream : public juce::InputStream
    {
    public:
        ZipInputStream (MemoryBasedZipUncompressor& owner, const EntryRecord& record);

        juce::int64 getTotalLength() override;
        bool isExhausted() override;
        int read (void* destBuffer, int maxBytesToRead) override;
        juce::int64 getPosition() override;
        bool setPosition (juce::int64 newPosition) override;

        bool hasSource() const noexcept { return owner.input != nullptr; }

    private:
        MemoryBasedZipUncompressor& owner;
        EntryRecord record;
        juce::int64 position = 0;
        int localHeaderSize = 0;

        JUCE_DECLARE_NON_COPYABLE (ZipInputStream)
    };

    using EntryMap = std::map<juce::String, juce::MemoryBlock>;

    // Far above anything the system writes (a library archive inflates to about a megabyte,
    // a unit payload to some tens of kilobytes).
    static constexpr juce::int64 maxMemberSize = 8 * 1024 * 1024;
    static constexpr juce::int64 maxArchiveSize = 64 * 1024 * 1024;
    // The end record lies within its own 22 bytes and the longest comment the format allows.
    static constexpr int endRecordSize = 22;
    static constexpr int maxCommentLength = 65535;

    explicit MemoryBasedZipUncompressor (const juce::File& archive);
    virtual ~MemoryBasedZipUncompressor() = default;

    // Inflates every member and checks it against its CRC-32; empty on success, otherwise the
    // reason (nothing is then kept). A member that is damaged, short or not where its record
    // says fails the check; a directory found unsound when the reader was built (it then holds
    // no records) is reported here.
    juce::String uncompressAll();

    EntryMap::const_iterator findEntryData (const juce::String& name) const { return entryData.find (name); }
    EntryMap::const_iterator endOfEntryData() const { return entryData.end(); }
    const EntryMap& getEntryData() const noexcept { return entryData; }

    int getIndexOfFileName (const juce::String& name) const;
    int getNumEntries() const noexcept { return (int) entries.size(); }
    const EntryRecord& getEntry (int index) const { return *entries.at ((size_t) index); }

    // What reading has cost so far: reads made from the file (each refills the read buffer) and
    // bytes reserved for members' contents.
    int getNumFileReads() const noexcept { return numFileReads; }
    juce::int64 getNumBytesReserved() const noexcept { return numBytesReserved; }

private:
    void readDirectory();
    // Where the end record starts, or -1: of the signatures in the last bytes the one nearest
    // the end whose comment reaches exactly to the end of the file, else the one nearest the end.
    static juce::int64 findEndRecord (juce::InputStream& in, juce::int64 length);

    // The members to inflate (folder entries left out) in file order, once their records, local
    // headers and ranges are found sound; otherwise why not.
    juce::String findMembersInFileOrder (std::vector<const EntryRecord*>& members);
    // One member's bytes into the block, which grows as they arrive; empty, or why it is refused.
    juce::String inflate (const EntryRecord& entry, juce::MemoryBlock& block);

    std::vector<std::unique_ptr<EntryRecord>> entries;
    std::unique_ptr<juce::InputStream> input; // the archive, open from construction to uncompressAll
    juce::int64 fileLength = 0;
    juce::int64 directoryOffset = 0;
    juce::String directoryError; // set by the constructor, which cannot fail; reported by uncompressAll
    EntryMap entryData;
    int numFileReads = 0;
    juce::int64 numBytesReserved = 0;

    JUCE_DECLARE_NON_COPYABLE (MemoryBasedZipUncompressor)
};
