#pragma once

// Shared by the fuzz harnesses and the seed writer: a scratch file for readers that only take a
// file, the member list that the archive-based harnesses build their archive from, a library
// whose table names one member many times (also read by the tests and the benchmark), and a
// way to cut an input into the pieces a stream would deliver.

#include "data/FavoriteData.h"
#include "files/zip/MemoryBasedZipBuilder.h"
#include "files/zip/ZipLibraryFileReader.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fuzz
{
// Stops the run with a report when an expectation of the harness does not hold.
#define QZ_FUZZ_EXPECT(condition)                                                              \
    do                                                                                          \
    {                                                                                           \
        if (! (condition))                                                                      \
        {                                                                                       \
            std::fprintf (stderr, "fuzz expectation failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (false)

// With QZ_FUZZ_TRACE set, a harness tells what a reader answered (to check seeds by hand).
inline void trace (const char* what, int code)
{
    static const bool on = std::getenv ("QZ_FUZZ_TRACE") != nullptr;
    if (on)
        std::fprintf (stderr, "%s: %d\n", what, code);
}

// A folder of this process alone, in memory where the system offers it; removed at exit.
inline juce::File scratchFolder()
{
    // Kept for the whole process: the exit handler runs after static objects are gone.
    static const juce::File* folder = []
    {
        const juce::File shm ("/dev/shm");
        const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto* f = new juce::File (base.getChildFile ("qz-fuzz-" + juce::String ((int) ::getpid())));
        f->createDirectory();
        std::atexit ([] { scratchFolder().deleteRecursively(); });
        return f;
    }();
    return *folder;
}

// The input written to a file with the given name inside the scratch folder.
inline juce::File writeScratch (const juce::String& name, const void* data, size_t size)
{
    auto file = scratchFolder().getChildFile (name);
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    if (size > 0)
        out.write (data, size);
    out.flush();
    return file;
}

//==============================================================================
// An archive's members as one input: members separated by memberSeparator, each its name,
// a line end, then its bytes. Mutating this finds far more than mutating compressed bytes,
// whose checksums almost every change breaks.
using Member = std::pair<juce::String, juce::MemoryBlock>;
using Members = std::vector<Member>;

inline const std::string memberSeparator { "\n--qz-member--\n" };

inline Members splitMembers (const uint8_t* data, size_t size)
{
    Members members;
    const std::string input (reinterpret_cast<const char*> (data), size);
    size_t start = 0;

    while (start <= input.size())
    {
        auto end = input.find (memberSeparator, start);
        if (end == std::string::npos)
            end = input.size();

        const auto nameEnd = std::min (end, input.find ('\n', start));
        const auto bytesStart = std::min (end, nameEnd + 1);
        members.emplace_back (x40893_file::ZipLibraryFileReader::decodeText ({ input.data() + start, nameEnd - start }),
                              juce::MemoryBlock (input.data() + bytesStart, end - bytesStart));

        if (end == input.size())
            break;
        start = end + memberSeparator.size();
    }
    return members;
}

inline juce::MemoryBlock joinMembers (const Members& members)
{
    juce::MemoryOutputStream out;
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (i > 0)
            out.write (memberSeparator.data(), memberSeparator.size());
        out << members[i].first << "\n";
        out.write (members[i].second.getData(), members[i].second.getSize());
    }
    return out.getMemoryBlock();
}

inline juce::MemoryBlock buildArchive (const Members& members)
{
    MemoryBasedZipBuilder builder;
    for (auto& m : members)
        builder.addEntry (m.first, m.second);
    juce::MemoryOutputStream out;
    builder.writeToStream (out);
    return out.getMemoryBlock();
}

// A well-formed library whose table lists programs 0 to numPrograms - 1, each with a program
// binary of its own but all with the one information member sharedInformationName, which
// holds a comment of commentBytes characters. Reading it must parse that member once.
inline const juce::String sharedInformationName { "Shared.prog_info" };

inline Members sharedInformationLibrary (int numPrograms, size_t commentBytes)
{
    Members members;
    const auto favorites = x40893_data::FavoriteData().createXml();
    members.emplace_back (x40893_file::ZipLibraryFileWriter::favoriteDataName,
                          x40893_file::ZipLibraryFileWriter::createXmlData (*favorites));

    juce::String table = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VelkMSRezudadid_Data><Product>parvoline qz</Product>"
                         "<Contents><FavoriteData><File>" + juce::String (x40893_file::ZipLibraryFileWriter::favoriteDataName)
                         + "</File></FavoriteData>";
    juce::Random random (numPrograms);
    for (int k = 0; k < numPrograms; ++k)
    {
        // Bytes as varied as a real program's, so that the archive is as large as a real one.
        juce::MemoryBlock binary (1024);
        for (size_t i = 0; i < binary.getSize(); ++i)
            binary[i] = (char) (i % 4 == 0 ? random.nextInt (128) : (int) (i & 0x3f));
        const auto binaryName = juce::String::formatted ("Prog_%03d.prog_bin", k);
        members.emplace_back (binaryName, binary);
        table << "<ProgramData><Information>" << sharedInformationName << "</Information><ProgramBinary>"
              << binaryName << "</ProgramBinary></ProgramData>";
    }
    table << "</Contents></VelkMSRezudadid_Data>\r\n";

    // Numbered paragraphs of one sentence: megabytes of text that deflate to a few kilobytes.
    std::string comment;
    comment.reserve (commentBytes + 4096);
    for (int n = 0; comment.size() < commentBytes; ++n)
    {
        comment += "Paragraph " + std::to_string (n) + ": ";
        for (int i = 0; i < 100; ++i)
            comment += "a long comment about this sound, ";
    }
    comment.resize (commentBytes);
    const auto information = "<qz_ProgramInformation><Programmer>Shared</Programmer><Comment>" + juce::String (comment)
                             + "</Comment></qz_ProgramInformation>";
    members.emplace_back (sharedInformationName, juce::MemoryBlock (information.toRawUTF8(), information.getNumBytesAsUTF8()));
    members.emplace_back (x40893_file::ZipLibraryFileWriter::fileInformationName,
                          juce::MemoryBlock (table.toRawUTF8(), table.getNumBytesAsUTF8()));
    return members;
}

// The input's members as an archive in the scratch folder.
inline juce::File writeArchive (const juce::String& name, const uint8_t* data, size_t size)
{
    const auto archive = buildArchive (splitMembers (data, size));
    return writeScratch (name, archive.getData(), archive.getSize());
}

//==============================================================================
// Archives that cannot be, of the shapes fuzzing found; the zip reader must refuse each before
// it costs much. Made from the builder's own archive, whose directory is written anew with the
// records of the shape (tests, seeds and the benchmark share them).
struct RawRecord
{
    juce::String name;
    juce::uint32 crc = 0, compressedSize = 0, uncompressedSize = 0, headerOffset = 0;
    juce::uint16 method = 8;
};

struct RawArchive
{
    juce::MemoryBlock members; // local headers and data, from the start of the file
    std::vector<RawRecord> records;
};

inline RawArchive rawArchiveOf (const Members& members)
{
    MemoryBasedZipBuilder builder;
    for (auto& m : members)
        builder.addEntry (m.first, m.second);
    juce::MemoryOutputStream out;
    builder.writeToStream (out);

    // Without a comment the end record is the file's last 22 bytes, the directory offset its bytes 16 to 19.
    RawArchive raw;
    const auto directoryStart = juce::ByteOrder::littleEndianInt (static_cast<const char*> (out.getData()) + out.getDataSize() - 6);
    raw.members = juce::MemoryBlock (out.getData(), directoryStart);
    for (int i = 0; i < builder.getNumEntries(); ++i)
    {
        const auto& entry = builder.getEntry (i);
        raw.records.push_back ({ members[(size_t) i].first, entry.crc, entry.compressedSize, (juce::uint32) entry.data.getSize(), entry.headerOffset });
    }
    return raw;
}

// The members, then gap bytes, the directory of the records and the end record with its comment;
// declaredCount (when not negative) replaces the number of records the end record gives.
inline juce::MemoryBlock writeRawArchive (const RawArchive& raw, const juce::MemoryBlock& gap = {}, const juce::MemoryBlock& comment = {},
                                          int declaredCount = -1)
{
    juce::MemoryOutputStream out;
    out << raw.members << gap;
    const auto directoryStart = out.getPosition();
    for (auto& record : raw.records)
    {
        out.writeInt (0x02014b50);
        for (int v : { 20, 10, 0, (int) record.method, 0, 0x4221 }) // versions, flags, method, time, date
            out.writeShort ((short) v);
        for (auto v : { record.crc, record.compressedSize, record.uncompressedSize })
            out.writeInt ((int) v);
        out.writeShort ((short) record.name.getNumBytesAsUTF8());
        for (int v : { 0, 0, 0, 0 }) // extra field, comment, disk, internal attributes
            out.writeShort ((short) v);
        out.writeInt (0);
        out.writeInt ((int) record.headerOffset);
        out.write (record.name.toRawUTF8(), record.name.getNumBytesAsUTF8());
    }
    const auto directoryEnd = out.getPosition();
    const auto count = declaredCount >= 0 ? declaredCount : (int) raw.records.size();

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) count);
    out.writeShort ((short) count);
    out.writeInt ((int) (directoryEnd - directoryStart));
    out.writeInt ((int) directoryStart);
    out.writeShort ((short) comment.getSize());
    out << comment;
    return out.getMemoryBlock();
}

// The members' archive followed by extra records, each for an empty member whose local header
// lies past the end of the file (every one of them once cost a refill of the read buffer).
inline juce::MemoryBlock recordsPastTheEnd (const Members& members, int extraRecords)
{
    auto raw = rawArchiveOf (members);
    const auto end = (juce::uint32) writeRawArchive (raw).getSize() + (juce::uint32) extraRecords * 48;
    for (int i = 0; i < extraRecords; ++i)
    {
        const char name[] = { (char) ('a' + i % 26), (char) ('a' + i / 26 % 26), 0 };
        raw.records.push_back ({ name, 0, 0, 0, end + (juce::uint32) i });
    }
    return writeRawArchive (raw);
}

// Records under names of their own that all point at one deflate stream of inflatedSize zero
// bytes, with unused bytes before the directory so that together they claim no more stored
// bytes than the file holds.
inline juce::MemoryBlock recordsSharingOneStream (int records, size_t inflatedSize)
{
    auto raw = rawArchiveOf ({ { "m000", juce::MemoryBlock (inflatedSize, true) } });
    const auto shared = raw.records[0];
    for (int i = 1; i < records; ++i)
    {
        raw.records.push_back (shared);
        raw.records.back().name = juce::String::formatted ("m%03d", i);
    }
    return writeRawArchive (raw, juce::MemoryBlock ((size_t) records * shared.compressedSize, true));
}

// A deflated member without stored bytes, its checksum that of nothing, declaring the given
// size: it once read as empty after that size was reserved for it.
inline juce::MemoryBlock memberDeclaringWhatItDoesNotHold (juce::uint32 declared)
{
    auto raw = rawArchiveOf ({ { "empty", {} } });
    raw.records[0].compressedSize = 0;
    raw.records[0].uncompressedSize = declared;
    return writeRawArchive (raw);
}

// An end record that counts 65 535 records where the archive holds one; its comment, read as
// the next record, would be a folder entry named "/".
inline juce::MemoryBlock endRecordCountingItsComment()
{
    juce::MemoryBlock comment (25, true);
    comment[6] = 1; // the name length of the record the comment would be
    comment[24] = '/';
    return writeRawArchive (rawArchiveOf ({ { "m", juce::MemoryBlock ("one", 3) } }), {}, comment, 65535);
}

//==============================================================================
// Cuts an input into pieces as a byte stream may arrive: the first byte seeds the piece
// lengths (1 to 64 bytes), the rest is the stream.
inline std::vector<std::pair<const uint8_t*, size_t>> splitIntoPieces (const uint8_t* data, size_t size)
{
    std::vector<std::pair<const uint8_t*, size_t>> pieces;
    if (size == 0)
        return pieces;

    juce::Random random ((juce::int64) data[0]);
    size_t pos = 1;
    while (pos < size)
    {
        const auto length = std::min (size - pos, (size_t) (1 + random.nextInt (64)));
        pieces.emplace_back (data + pos, length);
        pos += length;
    }
    return pieces;
}
} // namespace fuzz
