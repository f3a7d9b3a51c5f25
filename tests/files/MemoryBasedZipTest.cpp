/*
 * Exercises the in-memory ZIP writer and reader end to end. Archives built by
 * MemoryBasedZipBuilder are checked byte by byte against the ZIP layout, passed to unzip, python3
 * and zip where they are installed, and read back by MemoryBasedZipUncompressor. Most reader tests
 * write an archive to a temporary file, patch chosen header fields with put32 or raw byte stores,
 * and then check that getNumEntries, uncompressAll and getEntryData agree on acceptance or
 * refusal. A refused archive gives a non-empty uncompressAll result and no entry data. The
 * fuzz-built shapes near the end also bound the cost of refusal through getNumFileReads and
 * getNumBytesReserved.
 */
#include "files/ReadErrorCode.h"
#include "files/userunits/UserUnitFileReader.h"
#include "files/zip/MemoryBasedZipBuilder.h"
#include "files/zip/MemoryBasedZipUncompressor.h"
#include "files/zip/ZipLibraryFileReader.h"
#include "ZipTestSupport.h"
#include "fuzz/FuzzSupport.h"

#include "data/userunits/UserUnitData.h"

#include <zlib.h>

#include <functional>
#include <unistd.h>

using namespace ziptest;

namespace
{
// Deterministic filler: the i / 13 term shifts the i * 7 sequence, which would otherwise repeat
// every 256 bytes, so byte 256 is (1792 + 19) & 0xff = 19 rather than 0, and byte 13 is (91 + 1) &
// 0xff = 92.
juce::MemoryBlock patternBytes (size_t n)
{
    // Sized to n up front; the loop overwrites every byte, so the initial contents do not matter.
    juce::MemoryBlock b (n);
    for (size_t i = 0; i < n; ++i)
        b[i] = (char) ((i * 7 + i / 13) & 0xff);
    return b;
}

// zlib CRC-32 seeded with 0, the checksum ZIP records store; over an empty block it yields 0,
// which the empty-member check below relies on.
juce::uint32 crcOf (const juce::MemoryBlock& b)
{
    return (juce::uint32) ::crc32 (0, static_cast<const Bytef*> (b.getData()), (uInt) b.getSize());
}

// Inflates headerless deflate data, the form a ZIP method-8 member holds, and returns every byte
// the decompressor produces.
juce::MemoryBlock inflateRaw (const void* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    // deflateFormat selects raw deflate without a zlib or gzip wrapper; the false arguments leave
    // both streams owned by this function.
    juce::GZIPDecompressorInputStream gz (&in, false, juce::GZIPDecompressorInputStream::deflateFormat);
    juce::MemoryBlock out;
    juce::MemoryOutputStream mo (out, false);
    // A length of -1 copies until the decompressor reports no more data.
    mo.writeFromInputStream (gz, -1);
    // Flushed while mo is still alive, so out holds every written byte when it is returned.
    mo.flush();
    return out;
}

// Member order matters: later checks index records by position, so records[1] is the pattern
// member, records[2] is the empty one, and big.bin is expected at index 4. The non-ASCII name has
// more UTF-8 bytes than characters, and it also contains a folder part.
const std::vector<std::pair<juce::String, juce::MemoryBlock>> sampleMembers()
{
    return { { "FileInformation.xml", bytesOf ("<a/>") },
             { "Prog_000.prog_bin", patternBytes (1024) },
             { "empty.bin", {} },
             { juce::String::fromUTF8 (u8"F\u00fcnf/\u97f3.txt"), bytesOf ("unicode name") },
             { "big.bin", patternBytes (100000) } };
}
} // namespace

// With no members, the builder writes only the 22-byte end-of-central-directory record.
TEST (MemoryBasedZipBuilder, AnEmptyArchiveIsOnlyTheEndRecord)
{
    const auto zip = makeArchive ({});
    ASSERT_EQ (zip.getSize(), 22u);
    EXPECT_EQ (get32 (zip, 0), 0x06054b50u);
    // Bytes 4 to 21 hold the disk numbers, both record counts, the directory size and offset, and
    // the comment length, and all of them are zero when there are no members.
    for (size_t i = 4; i < 22; ++i)
        EXPECT_EQ ((int) (juce::uint8) zip[i], 0) << i;
}

// Each central record is checked field by field at its fixed ZIP offset, along with its local
// header and the end record.
TEST (MemoryBasedZipBuilder, HeadersCarryFinalSizesChecksumsAndTheFixedDate)
{
    const auto members = sampleMembers();
    const auto zip = makeArchive (members);

    // Signatures are found by scanning the bytes, so a member whose data happened to contain one
    // would show up here as a count mismatch.
    const auto locals = findSignatures (zip, 0x04034b50);
    const auto records = findSignatures (zip, 0x02014b50);
    ASSERT_EQ (locals.size(), members.size());
    ASSERT_EQ (records.size(), members.size());

    for (size_t i = 0; i < members.size(); ++i)
    {
        const auto& data = members[i].second;
        const auto nameBytes = (size_t) members[i].first.getNumBytesAsUTF8();
        // c is the central directory record's offset and l the local header's offset, both counted
        // in bytes from the start of the archive.
        const size_t c = records[i], l = locals[i];
        SCOPED_TRACE (members[i].first);

        EXPECT_EQ (get16 (zip, c + 4), 20);         // version made by
        EXPECT_EQ (get16 (zip, c + 6), 10);         // version needed
        EXPECT_EQ (get16 (zip, c + 8), 0);          // flags: no UTF-8 bit, no descriptor
        EXPECT_EQ (get16 (zip, c + 10), 8);         // deflate, also for an empty member
        // The time field is zero and the date field is a constant, the same for every member; the
        // Python listing below reads it back through zipfile.
        EXPECT_EQ (get16 (zip, c + 12), 0x0000);
        EXPECT_EQ (get16 (zip, c + 14), 0x4221);
        EXPECT_EQ (get32 (zip, c + 16), crcOf (data));
        // Offset 24 is the uncompressed size; offset 20 is the compressed size, which is read
        // further down.
        EXPECT_EQ (get32 (zip, c + 24), (juce::uint32) data.getSize());
        EXPECT_EQ (get16 (zip, c + 28), nameBytes); // bytes, not characters
        // Offset 42 holds the local header's position, and the name follows at 46 because the
        // fixed part of a central record is 46 bytes long.
        EXPECT_EQ (get32 (zip, c + 42), (juce::uint32) l);
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (zip.getData()) + c + 46, (int) nameBytes),
                   members[i].first);

        // The local header repeats the 26 shared bytes, and its data inflates to the member.
        EXPECT_EQ (std::memcmp (static_cast<const char*> (zip.getData()) + l + 4,
                                static_cast<const char*> (zip.getData()) + c + 6, 26), 0);
        // The data offset l + 30 + nameBytes assumes the local header has no extra field; the
        // memcmp above only shows that the local extra length equals the directory's.
        const auto compressedSize = get32 (zip, c + 20);
        EXPECT_GT (compressedSize, 0u); // even an empty member has an end-of-stream block
        EXPECT_EQ (inflateRaw (static_cast<const char*> (zip.getData()) + l + 30 + nameBytes, compressedSize), data);
    }

    // Pins the sample order: records[2] is empty.bin, and the CRC-32 over zero bytes is 0.
    EXPECT_EQ (get32 (zip, records[1] + 16), crcOf (members[1].second));
    EXPECT_EQ (get32 (zip, records[2] + 16), 0u); // empty member: CRC 0

    // The end record fills the last 22 bytes because the builder writes no archive comment.
    const size_t end = zip.getSize() - 22;
    EXPECT_EQ (get32 (zip, end), 0x06054b50u);
    // Offsets 8 and 10 are the record count on this disk and the total record count; both must
    // equal the number of members.
    EXPECT_EQ (get16 (zip, end + 8), members.size());
    EXPECT_EQ (get16 (zip, end + 10), members.size());
    // The directory size equals the span from the first record to the end record, so the records
    // are contiguous and end right where the end record starts.
    EXPECT_EQ (get32 (zip, end + 12), (juce::uint32) (end - records[0]));
    // Offset 16 is the directory offset, which must point at the first central record.
    EXPECT_EQ (get32 (zip, end + 16), (juce::uint32) records[0]);
}

TEST (MemoryBasedZipBuilder, OffsetsAreRelativeToWhereTheArchiveStarts)
{
    MemoryBasedZipBuilder builder;
    builder.addEntry ("a", bytesOf ("first"));
    builder.addEntry ("a", bytesOf ("second")); // duplicates are written as they are
    juce::MemoryOutputStream out;
    // writeString also writes a terminating zero byte, so the 14-character preamble takes 15 bytes
    // before the archive begins.
    out.writeString ("preamble bytes");
    const auto start = (size_t) out.getPosition();
    ASSERT_TRUE (builder.writeToStream (out));

    juce::MemoryBlock archive (static_cast<const char*> (out.getData()) + start, out.getDataSize() - start);
    const auto records = findSignatures (archive, 0x02014b50);
    ASSERT_EQ (records.size(), 2u);
    // Stored offsets count from the archive's first byte, not the stream's, so the first local
    // header is at 0 despite the 15 preamble bytes.
    EXPECT_EQ (get32 (archive, records[0] + 42), 0u);
    EXPECT_EQ (get32 (archive, records[1] + 42), builder.getEntry (1).headerOffset);
    // getSize() - 6 is the end record's directory-offset field; only the two-byte comment length
    // follows it.
    EXPECT_EQ (get32 (archive, archive.getSize() - 6), (juce::uint32) records[0]);
}

// Independent readers validate the builder's output; the test is skipped only when both tools are
// missing, and each tool that is present is checked.
TEST (MemoryBasedZipBuilder, ArchivesPassStandardZipTools)
{
    TempFolder tmp;
    const auto zipFile = writeFile (tmp / "sample.zip", makeArchive (sampleMembers()));

    if (! hasTool ("unzip") && ! hasTool ("python3"))
        GTEST_SKIP() << "neither unzip nor python3 is installed";

    if (hasTool ("unzip"))
    {
        // unzip -t inflates each member and verifies its CRC without extracting anything.
        const auto result = run ("unzip -t " + zipFile.getFullPathName().quoted());
        EXPECT_EQ (result.first, 0) << result.second;
        EXPECT_TRUE (result.second.contains ("No errors detected")) << result.second;
    }

    if (hasTool ("python3"))
    {
        // testzip checks every CRC; the listing checks names and sizes.
        const juce::String script =
            "import sys, zipfile, zlib\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "assert z.testzip() is None\n"
            "for i in z.infolist():\n"
            "    d = z.read(i)\n"
            "    assert len(d) == i.file_size and zlib.crc32(d) == i.CRC\n"
            "    print(i.filename.encode('cp437').decode('utf-8'), i.file_size, i.date_time)\n";
        const auto scriptFile = tmp / "check.py";
        scriptFile.replaceWithText (script);
        const auto result = run ("python3 " + scriptFile.getFullPathName().quoted() + " " + zipFile.getFullPathName().quoted());
        ASSERT_EQ (result.first, 0) << result.second;
        // Python's date_time comes from the record's fixed date field and zero time field.
        EXPECT_TRUE (result.second.contains ("Prog_000.prog_bin 1024 (2013, 1, 1, 0, 0, 0)")) << result.second;
        EXPECT_TRUE (result.second.contains ("big.bin 100000")) << result.second;
        EXPECT_TRUE (result.second.contains ("empty.bin 0")) << result.second;
        // The flags carry no UTF-8 bit, so zipfile decodes names as cp437; the script's
        // encode/decode round trip restores the UTF-8 name, and 12 is the byte length of "unicode
        // name".
        EXPECT_TRUE (result.second.contains (juce::String::fromUTF8 (u8"F\u00fcnf/\u97f3.txt 12"))) << result.second;
    }
}

//==============================================================================
TEST (MemoryBasedZipUncompressor, ReadsBackWhatTheBuilderWrote)
{
    TempFolder tmp;
    const auto members = sampleMembers();
    // Built from the file path; entries are listed before uncompressAll inflates any data.
    MemoryBasedZipUncompressor zip (writeFile (tmp / "a.zip", makeArchive (members)));
    ASSERT_EQ (zip.getNumEntries(), (int) members.size());
    // An empty result means every member was accepted and its data kept.
    EXPECT_TRUE (zip.uncompressAll().isEmpty());

    for (auto& m : members)
    {
        auto it = zip.findEntryData (m.first);
        ASSERT_NE (it, zip.endOfEntryData()) << m.first;
        EXPECT_EQ (it->second, m.second) << m.first;
    }
    EXPECT_EQ (zip.getIndexOfFileName ("big.bin"), 4);
    // Name lookups are case-sensitive: a lower-case spelling of an existing name is not found by
    // index or by data lookup.
    EXPECT_EQ (zip.getIndexOfFileName ("fileinformation.xml"), -1);
    EXPECT_EQ (zip.findEntryData ("fileinformation.xml"), zip.endOfEntryData()); // exact case only
}

// Reads archives written by Python's zipfile, with features the builder never produces.
TEST (MemoryBasedZipUncompressor, ReadsArchivesOfOtherTools)
{
    if (! hasTool ("python3"))
        GTEST_SKIP() << "python3 is not installed";

    TempFolder tmp;
    const auto zipFile = tmp / "other.zip";
    // Stored and deflated members, a folder entry, an archive comment and data descriptors.
    const auto result = run ("python3 -c \"import zipfile,sys\n"
                             "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
                             "z.writestr('unit/', '')\n"
                             "z.writestr('unit/stored.bin', b'\\x01\\x02\\x03' * 100, zipfile.ZIP_STORED)\n"
                             "z.writestr('unit/deflated.txt', 'hello ' * 500, zipfile.ZIP_DEFLATED)\n"
                             "z.comment = b'c' * 65535\n"
                             "z.close()\" " + zipFile.getFullPathName().quoted());
    ASSERT_EQ (result.first, 0) << result.second;

    // The 65535-byte comment is the longest the two-byte length field allows, so the end record
    // sits as far from the file end as any search must reach.
    MemoryBasedZipUncompressor zip (zipFile);
    // The folder entry "unit/" is counted as an entry from the directory.
    ASSERT_EQ (zip.getNumEntries(), 3);
    EXPECT_EQ (zip.getEntry (0).name, "unit/");
    ASSERT_TRUE (zip.uncompressAll().isEmpty());
    // Only the two file members get data; the folder entry, which has a trailing slash and no
    // bytes, is left out.
    EXPECT_EQ (zip.getEntryData().size(), 2u); // the folder entry is skipped
    EXPECT_EQ (zip.findEntryData ("unit/stored.bin")->second.getSize(), 300u);
    EXPECT_EQ (zip.findEntryData ("unit/deflated.txt")->second.toString(), juce::String::repeatedString ("hello ", 500));
}

// Patches an archive's end record to declare various comment lengths and checks that the reader
// still finds the record, or stops finding it beyond the format's limit.
TEST (MemoryBasedZipUncompressor, FindsTheEndRecordBehindAnyCommentTheFormatAllows)
{
    TempFolder tmp;
    const auto plain = makeArchive ({ { "x", bytesOf ("payload") } });

    // plain has no comment, so its last two bytes are the comment-length field; the lambda writes
    // declaredLength there little-endian and then appends the comment, which lets the declared and
    // actual lengths differ.
    auto withComment = [&plain] (const juce::String& comment, int declaredLength)
    {
        auto zip = plain;
        // Low byte first: for 1000 the bytes are 0xe8 and then 0x03.
        zip[zip.getSize() - 2] = (char) (declaredLength & 0xff);
        zip[zip.getSize() - 1] = (char) (declaredLength >> 8);
        zip.append (comment.toRawUTF8(), comment.getNumBytesAsUTF8());
        return zip;
    };

    // Every comment length up to the format's longest, including those that put the signature
    // across a 22-byte boundary from the end.
    for (int commentLength : { 1, 2, 3, 19, 20, 21, 22, 23, 1000, 1100, 30000, 65534, 65535 })
    {
        // Here the declared length matches the appended bytes.
        const auto zip = withComment (juce::String::repeatedString ("#", commentLength), commentLength);
        MemoryBasedZipUncompressor reader (writeFile (tmp / ("c" + juce::String (commentLength)), zip));
        EXPECT_EQ (reader.getNumEntries(), 1) << commentLength;
    }

    // Bytes that no comment declares are still passed over, as far as a comment could reach.
    EXPECT_EQ (MemoryBasedZipUncompressor (writeFile (tmp / "undeclared", withComment (juce::String::repeatedString ("#", 2000), 0))).getNumEntries(), 1);
    // 65536 undeclared bytes put the end record one byte beyond the farthest a 65535-byte comment
    // could reach, so it is not found and no entries are listed.
    EXPECT_EQ (MemoryBasedZipUncompressor (writeFile (tmp / "beyond", withComment (juce::String::repeatedString ("#", 65536), 0))).getNumEntries(), 0);

    // A comment that holds an end record of its own: the record whose comment reaches exactly to
    // the end of the file is the archive's.
    juce::MemoryBlock fake (22, true);
    // Apart from its signature and the fields set below, the fake record is all zeros, including
    // its comment length.
    put32 (fake, 0, 0x06054b50);
    // Byte 10 is the low byte of the total record count.
    fake[10] = 5;                 // five records
    put32 (fake, 16, 0x7fffffff); // at no place in the file
    juce::MemoryOutputStream comment;
    comment << "before ";
    comment.write (fake.getData(), fake.getSize());
    comment << " after";
    auto zip = plain;
    // The comment is 7 + 22 + 6 = 35 bytes, under 256, so setting only the low byte of the length
    // suffices; the high byte of plain's zero length stays 0.
    zip[zip.getSize() - 2] = (char) comment.getDataSize();
    zip.append (comment.getData(), comment.getDataSize());
    // The fake record declares no comment, yet 6 bytes follow it, while the real record's declared
    // 35 bytes reach exactly to the end; the reader must pick the real one.
    MemoryBasedZipUncompressor faked (writeFile (tmp / "faked", zip));
    ASSERT_EQ (faked.getNumEntries(), 1);
    ASSERT_TRUE (faked.uncompressAll().isEmpty());
    EXPECT_EQ (faked.findEntryData ("x")->second.toString(), "payload");

    // A file shorter than a whole end record, even one that starts with the signature, yields no
    // entries.
    EXPECT_EQ (MemoryBasedZipUncompressor (writeFile (tmp / "short", bytesOf ("PK\x05\x06 tiny"))).getNumEntries(), 0);
    // A missing file also yields zero entries from the constructor.
    EXPECT_EQ (MemoryBasedZipUncompressor (tmp / "missing.zip").getNumEntries(), 0);

    MemoryBasedZipUncompressor missing (tmp / "missing.zip");
    // With nothing listed, uncompressAll reports no failure and keeps no data.
    EXPECT_TRUE (missing.uncompressAll().isEmpty());
    EXPECT_TRUE (missing.getEntryData().empty());
}

// Checks that the archive is read through the handle opened at construction rather than by
// reopening the path.
TEST (MemoryBasedZipUncompressor, ReadsTheArchiveThroughTheOneOpenItMadeFirst)
{
    TempFolder tmp;
    const auto members = sampleMembers();
    const auto file = writeFile (tmp / "once.zip", makeArchive (members));

    // Once built, the reader needs no new open: the file may go before the members are read.
    MemoryBasedZipUncompressor zip (file);
    // On POSIX, an open descriptor keeps a deleted file's bytes readable, so reads that succeed
    // after the delete must go through the earlier open.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (zip.uncompressAll().isEmpty());
    for (auto& m : members)
        EXPECT_EQ (zip.findEntryData (m.first)->second, m.second) << m.first;
}

// Builds an archive with ten directory records that all point at one stored member, and checks
// that the whole archive is refused.
TEST (MemoryBasedZipUncompressor, RefusesRecordsThatPointAtOneMembersBytesAgain)
{
    TempFolder tmp;
    // One stored member, then ten directory records that all name its bytes, each under a
    // name of its own and with its true sizes and checksum.
    const auto single = makeStoredArchive ({ { "a", patternBytes (3000) } });
    const auto record = findSignatures (single, 0x02014b50).at (0);
    // 46 fixed bytes plus the one-character name; the copy assumes the record has no extra field
    // or comment.
    const auto recordSize = (size_t) 46 + 1;

    juce::MemoryOutputStream out;
    // Copies everything before the directory: the single local header and its data.
    out.write (single.getData(), record);
    for (int i = 0; i < 10; ++i)
    {
        juce::MemoryBlock copy (static_cast<const char*> (single.getData()) + record, recordSize);
        // Byte 46 is the name, rewritten to 'a' through 'j' so that each record has a distinct
        // name; all ten keep offset 0, the sizes and the CRC.
        copy[46] = (char) ('a' + i);
        out << copy;
    }
    // The end record is written by hand; JUCE's writeInt and writeShort write little-endian, as
    // ZIP requires.
    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort (10);
    out.writeShort (10);
    // The directory size is 10 * 47 = 470 bytes, and the offset field points at the first copied
    // record.
    out.writeInt ((int) (10 * recordSize));
    out.writeInt ((int) record);
    out.writeShort (0);

    MemoryBasedZipUncompressor zip (writeFile (tmp / "overlap.zip", out.getMemoryBlock()));
    ASSERT_EQ (zip.getNumEntries(), 10);
    // Each record alone describes valid bytes, yet nothing is kept, not even the first record's
    // member.
    EXPECT_FALSE (zip.uncompressAll().isEmpty());
    EXPECT_TRUE (zip.getEntryData().empty());

    // The same member under one record reads.
    MemoryBasedZipUncompressor plain (writeFile (tmp / "plain.zip", single));
    ASSERT_TRUE (plain.uncompressAll().isEmpty());
    EXPECT_EQ (plain.findEntryData ("a")->second, patternBytes (3000));
}

// Two records with the same name are both listed, and lookup by name returns the earlier one.
TEST (MemoryBasedZipUncompressor, FirstOfTwoEqualNamesWins)
{
    TempFolder tmp;
    MemoryBasedZipUncompressor zip (writeFile (tmp / "dup.zip", makeArchive ({ { "a", bytesOf ("first") },
                                                                               { "a", bytesOf ("second") } })));
    ASSERT_EQ (zip.getNumEntries(), 2);
    ASSERT_TRUE (zip.uncompressAll().isEmpty());
    EXPECT_EQ (zip.findEntryData ("a")->second.toString(), "first");
}

// A member whose record understates its size must not be inflated past the declared amount.
TEST (MemoryBasedZipUncompressor, StopsAtTheDeclaredSize)
{
    TempFolder tmp;
    const auto pattern = patternBytes (500000);
    auto zip = makeArchive ({ { "bomb", pattern }, { "next", bytesOf ("ok") } });
    const auto records = findSignatures (zip, 0x02014b50);
    // Offset 24 is the uncompressed size: 1000 is declared for data that inflates to 500000 bytes.
    put32 (zip, records[0] + 24, 1000); // declares far less than it inflates to

    // Only the declared bytes are inflated, and room is made for no more; the member is refused,
    // even with the checksum of those bytes: it is not what its record describes.
    for (bool matchingChecksum : { false, true })
    {
        if (matchingChecksum)
            put32 (zip, records[0] + 16, crcOf (juce::MemoryBlock (pattern.getData(), 1000)));
        MemoryBasedZipUncompressor reader (writeFile (tmp / "small.zip", zip));
        EXPECT_FALSE (reader.uncompressAll().isEmpty()) << matchingChecksum;
        EXPECT_TRUE (reader.getEntryData().empty());
        // The memory reserved matches the declared 1000 bytes rather than the stream's real
        // output; "next" is dropped too, because the whole archive is refused.
        EXPECT_EQ (reader.getNumBytesReserved(), 1000);
    }
}

// Each case damages one member or checksum and expects the whole archive to be refused while its
// structure still lists all three records.
TEST (MemoryBasedZipUncompressor, RefusesMembersThatDoNotMatchTheirChecksum)
{
    TempFolder tmp;
    const std::vector<std::pair<juce::String, juce::MemoryBlock>> members {
        { "a.bin", patternBytes (3000) }, { "b.txt", bytesOf ("second") }, { "empty", {} } };
    std::vector<size_t> offsets;
    // offsets receives each member's data start; a local header begins 31 bytes earlier, since the
    // names here are one byte long.
    const auto stored = makeStoredArchive (members, &offsets);

    MemoryBasedZipUncompressor intact (writeFile (tmp / "intact.zip", stored));
    ASSERT_TRUE (intact.uncompressAll().isEmpty());
    EXPECT_EQ (intact.findEntryData ("a.bin")->second, members[0].second);
    EXPECT_EQ (intact.findEntryData ("empty")->second.getSize(), 0u);

    struct Damage { const char* name; std::function<void (juce::MemoryBlock&)> apply; };
    const std::vector<Damage> damages {
        { "one stored byte changed", [&] (juce::MemoryBlock& z) { z[offsets[0] + 1500] = (char) (z[offsets[0] + 1500] ^ 0x10); } },
        { "last member byte changed", [&] (juce::MemoryBlock& z) { z[offsets[1] + 5] = 'X'; } },
        { "directory checksum changed", [&] (juce::MemoryBlock& z) {
              // records[2] belongs to "empty"; raising its CRC from 0 to 1 makes a zero-byte
              // member disagree with its checksum.
              const auto at = findSignatures (z, 0x02014b50)[2] + 16;
              put32 (z, at, get32 (z, at) + 1); } },
        { "deflated member's checksum changed", nullptr },
    };

    for (const auto& d : damages)
    {
        auto zip = stored;
        if (d.apply)
            d.apply (zip);
        else
        {
            // Rebuilt deflated, because the stored archive cannot exercise the inflate path; the
            // first record's CRC is inverted so it can never match.
            zip = makeArchive (members);
            const auto at = findSignatures (zip, 0x02014b50)[0] + 16;
            put32 (zip, at, ~get32 (zip, at));
        }
        MemoryBasedZipUncompressor reader (writeFile (tmp / "damaged.zip", zip));
        // The damage leaves the directory intact, so all three records are still listed.
        ASSERT_EQ (reader.getNumEntries(), 3) << d.name;
        EXPECT_FALSE (reader.uncompressAll().isEmpty()) << d.name;
        EXPECT_TRUE (reader.getEntryData().empty()) << d.name;
    }
}

// Sizes that are too large are refused from the record alone, per member and in sum.
TEST (MemoryBasedZipUncompressor, RefusesSizesAboveTheCaps)
{
    TempFolder tmp;
    const auto plain = makeArchive ({ { "m", bytesOf ("tiny") } });
    const auto record = findSignatures (plain, 0x02014b50).at (0);

    // 0x80000000 and 0xFFFFFFFF do not fit a signed 32-bit size; maxMemberSize + 1 is the smallest
    // value over the member cap.
    for (juce::uint32 declared : { 0x80000000u, 0xFFFFFFFFu, (juce::uint32) MemoryBasedZipUncompressor::maxMemberSize + 1 })
    {
        auto zip = plain;
        put32 (zip, record + 24, declared);
        MemoryBasedZipUncompressor reader (writeFile (tmp / "hostile.zip", zip));
        ASSERT_EQ (reader.getNumEntries(), 1);
        EXPECT_FALSE (reader.uncompressAll().isEmpty()) << declared;
        EXPECT_TRUE (reader.getEntryData().empty());
    }

    // Members each within the cap that together declare more than the archive may hold.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> many;
    // floor(A / M) + 1 members of size M always total more than A; with a ratio of 4, five members
    // declare 5M > 4M.
    const int count = (int) (MemoryBasedZipUncompressor::maxArchiveSize / MemoryBasedZipUncompressor::maxMemberSize) + 1;
    for (int i = 0; i < count; ++i)
        many.push_back ({ "m" + juce::String (i), bytesOf ("x") });
    auto zip = makeArchive (many);
    for (auto at : findSignatures (zip, 0x02014b50))
        put32 (zip, at + 24, (juce::uint32) MemoryBasedZipUncompressor::maxMemberSize);
    MemoryBasedZipUncompressor reader (writeFile (tmp / "many.zip", zip));
    ASSERT_EQ (reader.getNumEntries(), count);
    EXPECT_FALSE (reader.uncompressAll().isEmpty());
}

// A record that points at the wrong place refuses the whole archive, including the intact member
// "kept".
TEST (MemoryBasedZipUncompressor, AMemberWhoseBytesCannotBeFoundIsRefused)
{
    TempFolder tmp;
    auto zip = makeArchive ({ { "moved", bytesOf ("lost") }, { "kept", bytesOf ("fine") } });
    const auto records = findSignatures (zip, 0x02014b50);
    // Offset 42 is the local header position; 7 points inside the first local header, where no
    // signature starts.
    put32 (zip, records[0] + 42, 7); // local header is not where the directory says

    MemoryBasedZipUncompressor reader (writeFile (tmp / "d.zip", zip));
    EXPECT_FALSE (reader.uncompressAll().isEmpty());
    EXPECT_TRUE (reader.getEntryData().empty());
}

// ZipInputStream exposes a member's raw stored bytes, bounded to that member.
TEST (MemoryBasedZipUncompressor, ZipInputStreamStaysInsideItsMember)
{
    TempFolder tmp;
    MemoryBasedZipUncompressor zip (writeFile (tmp / "s.zip", makeArchive ({ { "a", patternBytes (3000) },
                                                                             { "b", bytesOf ("second") } })));
    ASSERT_EQ (zip.getNumEntries(), 2);
    // The stream reads entry 0's bytes in their compressed form; it does not inflate them.
    MemoryBasedZipUncompressor::ZipInputStream stream (zip, zip.getEntry (0));
    const auto total = stream.getTotalLength();
    // The total length is the compressed size, so the following member "b" is out of reach.
    EXPECT_EQ (total, (juce::int64) zip.getEntry (0).compressedSize);

    juce::MemoryBlock all;
    // Asking for up to 1 MiB yields exactly total bytes: reading stops at the member's end.
    EXPECT_EQ (stream.readIntoMemoryBlock (all, 1 << 20), (size_t) total);
    EXPECT_TRUE (stream.isExhausted());
    EXPECT_EQ (inflateRaw (all.getData(), all.getSize()), patternBytes (3000));

    // setPosition clamps instead of failing: past the end it lands on total, and a negative value
    // lands on 0, returning true in both cases.
    EXPECT_TRUE (stream.setPosition (total + 50));
    EXPECT_EQ (stream.getPosition(), total);
    EXPECT_TRUE (stream.setPosition (-5));
    EXPECT_EQ (stream.getPosition(), 0);
}

// A record whose declared lengths overrun the directory stops the directory walk without
// discarding the records read before it.
TEST (MemoryBasedZipUncompressor, DirectoryRecordsRunningPastTheEndEndTheWalk)
{
    TempFolder tmp;
    auto zip = makeArchive ({ { "first", bytesOf ("one") }, { "second", bytesOf ("two") } });
    const auto records = findSignatures (zip, 0x02014b50);
    ASSERT_EQ (records.size(), 2u);

    // The first record claims extra and comment bytes far beyond the directory.
    zip[records[0] + 30] = (char) 0xff;
    zip[records[0] + 31] = (char) 0xff;
    zip[records[0] + 32] = (char) 0xff;
    zip[records[0] + 33] = (char) 0xff;

    MemoryBasedZipUncompressor reader (writeFile (tmp / "long.zip", zip));
    // Only "first" is listed; "second" is lost because the walk cannot step past the first
    // record's claimed tail.
    ASSERT_EQ (reader.getNumEntries(), 1);
    EXPECT_EQ (reader.getEntry (0).name, "first");
    ASSERT_TRUE (reader.uncompressAll().isEmpty());
    EXPECT_EQ (reader.findEntryData ("first")->second.toString(), "one");
}

// Checks that a directory claimed to be larger than the archive cap is not read.
TEST (MemoryBasedZipUncompressor, ADirectoryLargerThanAnyArchiveIsNotRead)
{
    TempFolder tmp;
    // A sparse file whose end record places the directory at its start, further back than any
    // archive we accept may reach.
    const auto file = tmp / "huge.zip";
    const auto length = (juce::int64) MemoryBasedZipUncompressor::maxArchiveSize + 4096;
    ASSERT_TRUE (file.create());
    // truncate extends the empty file with zeros; most file systems store this sparsely, so the
    // large length costs little disk space.
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) length), 0);

    juce::MemoryBlock end (22, true);
    put32 (end, 0, 0x06054b50);
    // Bytes 8 and 10 are the low bytes of the two record counts.
    end[8] = end[10] = 3; // three records
    // The directory size covers everything before the end record, and offset 16 puts the directory
    // at 0, so the claimed span exceeds maxArchiveSize.
    put32 (end, 12, (juce::uint32) (length - 22));
    put32 (end, 16, 0);
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (length - 22));
        out.write (end.getData(), end.getSize());
    }
    ASSERT_EQ (file.getSize(), length);

    MemoryBasedZipUncompressor reader (file);
    // The directory is not read, so nothing is listed.
    EXPECT_EQ (reader.getNumEntries(), 0);
}

//==============================================================================
namespace
{
// A raw directory record for stored data: the CRC of the data, both sizes equal to its length, the
// given header offset, and a final field of 0.
fuzz::RawRecord storedRecord (const juce::String& name, const juce::MemoryBlock& data, size_t offset)
{
    return { name, crcOf (data), (juce::uint32) data.getSize(), (juce::uint32) data.getSize(), (juce::uint32) offset, 0 };
}

// A stored archive's local headers and data, without its directory.
juce::MemoryBlock membersPart (const juce::MemoryBlock& archive)
{
    // get32 at size - 6 is the end record's directory offset, so the block keeps only what
    // precedes the directory; this requires that the archive has no comment.
    return { archive.getData(), get32 (archive, archive.getSize() - 6) };
}

juce::MemoryBlock withBytes (juce::MemoryBlock block, const char* more)
{
    // strlen leaves out the terminator, so only the visible characters are appended.
    block.append (more, std::strlen (more));
    return block;
}

// A named hostile archive; the name labels the failure through SCOPED_TRACE.
struct Shape
{
    const char* name;
    juce::MemoryBlock archive;
};

// Collects archives whose directory and headers cannot all be true at once; each must be refused
// without much reading or allocation.
std::vector<Shape> shapesThatCannotBe()
{
    std::vector<Shape> shapes;
    const auto table = bytesOf ("<a/>");
    const auto first = patternBytes (100), second = bytesOf ("second");
    std::vector<size_t> offsets;
    const auto pair = makeStoredArchive ({ { "a", first }, { "b", second } }, &offsets);
    // b's local header starts 30 fixed bytes plus its 1-byte name before its data.
    const auto headerOfB = offsets[1] - 31;

    shapes.push_back ({ "local headers past the end of the file", fuzz::recordsPastTheEnd ({ { "FileInformation.xml", table } }, 200) });

    {
        // The last member's data runs on into the directory, its checksum taken over those bytes.
        fuzz::RawArchive raw { membersPart (pair), { storedRecord ("a", first, 0), storedRecord ("b", second, headerOfB) } };
        // Written once to learn the layout; b's record is then rebuilt with a size and CRC over
        // its 6 bytes plus the 10 bytes that follow in plain, which lie in the directory.
        const auto plain = fuzz::writeRawArchive (raw);
        raw.records[1] = storedRecord ("b", juce::MemoryBlock (static_cast<const char*> (plain.getData()) + offsets[1], second.getSize() + 10), headerOfB);
        shapes.push_back ({ "data running into the directory", fuzz::writeRawArchive (raw) });
    }

    shapes.push_back ({ "records sharing one deflate stream", fuzz::recordsSharingOneStream (8, 1 << 20) });

    {
        // "a" holds the whole of a stored member "b", which a record of its own names too.
        const auto inner = membersPart (makeStoredArchive ({ { "b", bytesOf ("inner") } }));
        fuzz::RawArchive raw { membersPart (makeStoredArchive ({ { "a", inner } })),
                               { storedRecord ("a", inner, 0), storedRecord ("b", bytesOf ("inner"), 31) } };
        shapes.push_back ({ "a member inside another's data", fuzz::writeRawArchive (raw) });
    }
    {
        // "a" claims the first byte of the local header that follows it.
        fuzz::RawArchive raw { membersPart (pair), { storedRecord ("a", withBytes (first, "P"), 0), storedRecord ("b", second, headerOfB) } };
        shapes.push_back ({ "members overlapping by one byte", fuzz::writeRawArchive (raw) });
    }

    shapes.push_back ({ "a member declaring bytes it does not hold",
                        fuzz::memberDeclaringWhatItDoesNotHold ((juce::uint32) MemoryBasedZipUncompressor::maxMemberSize) });
    {
        // The deflate stream ends after 1000 bytes while 1001 are declared.
        auto zip = makeArchive ({ { "a", patternBytes (1000) } });
        put32 (zip, findSignatures (zip, 0x02014b50)[0] + 24, 1001);
        shapes.push_back ({ "a deflate stream shorter than declared", zip });
    }
    {
        auto zip = makeStoredArchive ({ { "a", second } });
        // For a stored member the two sizes must agree; here the uncompressed size is 7 while 6
        // bytes are stored.
        put32 (zip, findSignatures (zip, 0x02014b50)[0] + 24, (juce::uint32) second.getSize() + 1);
        shapes.push_back ({ "a stored member whose two sizes differ", zip });
    }

    {
        auto zip = makeArchive ({ { "FileInformation.xml", table }, { "b", second } });
        // Zeroing the signature of the second record leaves a record that does not start with the
        // expected signature.
        put32 (zip, findSignatures (zip, 0x02014b50)[1], 0);
        shapes.push_back ({ "a directory record without its signature", zip });
    }
    shapes.push_back ({ "an end record counting its comment as a record", fuzz::endRecordCountingItsComment() });
    return shapes;
}
} // namespace

// Every shape is refused, at bounded cost, both by the uncompressor and by the two readers that
// open archives.
TEST (MemoryBasedZipUncompressor, RefusesArchivesThatCannotBeAtLittleCost)
{
    TempFolder tmp;
    for (const auto& shape : shapesThatCannotBe())
    {
        SCOPED_TRACE (shape.name);
        const auto file = writeFile (tmp / "shape.zip", shape.archive);

        MemoryBasedZipUncompressor zip (file);
        // Reads made while building the reader are excluded, so the bound applies to uncompressAll
        // alone.
        const auto readsToOpen = zip.getNumFileReads();
        EXPECT_FALSE (zip.uncompressAll().isEmpty());
        EXPECT_TRUE (zip.getEntryData().empty());

        // Refused from what the directory and the local headers say (the file read about once
        // more, whatever the number of records), with no more room made than one chunk of a member.
        EXPECT_LE (zip.getNumFileReads() - readsToOpen, 2);
        // 32768 bytes is the most room one member's chunk may reserve before the refusal.
        EXPECT_LE (zip.getNumBytesReserved(), 32768);

        // Every reader of archives answers with its code for a damaged archive.
        EXPECT_EQ (x40893_file::ZipLibraryFileReader (file).parse(), ReadErrorCode::FailedToUncompressZipFile);
        // The user-unit reader writes into unit through the pointer and returns the same code for
        // a damaged archive as parse does.
        x40893_data::UserUnitData unit;
        EXPECT_EQ (x40893_file::UserUnitFileReader (&unit).read (file), ReadErrorCode::FailedToUncompressZipFile);
    }
}

// Control cases for the raw writer, confirming that the refusals above come from each shape and
// not from the writer itself.
TEST (MemoryBasedZipUncompressor, ReadsArchivesOfTheShapesWrittenAnew)
{
    // The writer the shapes above are made with, on sound archives: the builder's members with
    // their directory written again, and stored members back to back.
    TempFolder tmp;
    const auto members = sampleMembers();
    // rawArchiveOf keeps the builder's members, and writeRawArchive writes their directory again.
    MemoryBasedZipUncompressor rewritten (writeFile (tmp / "rewritten.zip", fuzz::writeRawArchive (fuzz::rawArchiveOf (members))));
    ASSERT_TRUE (rewritten.uncompressAll().isEmpty());
    for (auto& m : members)
        EXPECT_EQ (rewritten.findEntryData (m.first)->second, m.second) << m.first;

    std::vector<size_t> offsets;
    const auto first = patternBytes (100), second = bytesOf ("second");
    const auto pair = makeStoredArchive ({ { "a", first }, { "b", second } }, &offsets);
    // Two sound stored members back to back, with b's header 31 bytes before its data.
    fuzz::RawArchive raw { membersPart (pair), { storedRecord ("a", first, 0), storedRecord ("b", second, offsets[1] - 31) } };
    MemoryBasedZipUncompressor backToBack (writeFile (tmp / "stored.zip", fuzz::writeRawArchive (raw)));
    ASSERT_TRUE (backToBack.uncompressAll().isEmpty());
    EXPECT_EQ (backToBack.findEntryData ("a")->second, first);
    EXPECT_EQ (backToBack.findEntryData ("b")->second, second);
}

// Reads archives that zip writes to a pipe, in both deflated and stored form.
TEST (MemoryBasedZipUncompressor, ReadsArchivesStreamedWithDescriptorsAndExtraFields)
{
    if (! hasTool ("zip"))
        GTEST_SKIP() << "zip is not installed";

    // Written to a pipe, the tool puts a data descriptor after each member; its local headers
    // carry longer extra fields than its directory records. Stored members too.
    TempFolder tmp;
    const auto folder = tmp / "unit";
    auto in = [&folder] (const char* name) { return folder.getChildFile (name); };
    ASSERT_TRUE (folder.createDirectory());
    const auto text = juce::String::repeatedString ("hello ", 800);
    const auto binary = patternBytes (3000);
    ASSERT_TRUE (in ("a.txt").replaceWithText (text));
    writeFile (in ("b.bin"), binary);
    ASSERT_TRUE (in ("empty").create());

    // -q silences the output; -0 stores members without compression.
    for (const char* options : { "-q", "-q -0" })
    {
        SCOPED_TRACE (options);
        const auto zipFile = tmp / "streamed.zip";
        zipFile.deleteFile();
        // Writing to stdout through a pipe leaves zip unable to seek back, so the sizes and CRCs
        // go into data descriptors after each member.
        const auto result = run ("cd " + tmp.folder.getFullPathName().quoted() + " && zip " + options + " -r - unit | cat > streamed.zip");
        ASSERT_EQ (result.first, 0) << result.second;

        MemoryBasedZipUncompressor zip (zipFile);
        // Four entries: the folder "unit/" and three files; only the files get data, including the
        // zero-byte "empty".
        ASSERT_EQ (zip.getNumEntries(), 4);
        ASSERT_TRUE (zip.uncompressAll().isEmpty());
        EXPECT_EQ (zip.getEntryData().size(), 3u);
        EXPECT_EQ (zip.findEntryData ("unit/a.txt")->second.toString(), text);
        EXPECT_EQ (zip.findEntryData ("unit/b.bin")->second, binary);
        EXPECT_EQ (zip.findEntryData ("unit/empty")->second.getSize(), 0u);
    }
}
