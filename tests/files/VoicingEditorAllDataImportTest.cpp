/*
 * Checks the all-data importer against files that a Python script writes into a fresh temporary
 * folder, each listed in the script's expected.json with its program hashes, texts, favourites and
 * the read code it should give. A fixture runs the script before every test, imports named files
 * into a LibraryData, and compares the result with expected.json. Separate tests build raw 32-byte
 * file headers in memory to check how the header reader splits fields and how far it moves in the
 * stream.
 */
#include <gtest/gtest.h>

#include "files/ReadErrorCode.h"
#include "files/alldata/VoicingEditorFileHeaderReaderWriter.h"
#include "files/alldata/VoicingEditorLibraryDataImporter.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstdlib>

namespace
{
using x40893_data::LibraryData;
using x40893_file::VoicingEditorFileHeaderReaderWriter;
using x40893_file::VoicingEditorLibraryDataImporter;

// Files written by tests/files/make_alldata.py, with its "expected.json".
class VoicingEditorAllDataImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A random hex stem keeps parallel test processes out of each other's folders.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("qz_alldata_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()), "", false);
        ASSERT_TRUE (folder.createDirectory());

        const auto script = juce::File (QZ_SOURCE_DIR).getChildFile ("tests/files/make_alldata.py");
        const auto command = "python3 " + script.getFullPathName().quoted() + " " + folder.getFullPathName().quoted();
        // The tests depend on python3 and the script's exit code: any failure stops the test here,
        // and the command is printed.
        ASSERT_EQ (std::system (command.toRawUTF8()), 0) << command;

        expected = juce::JSON::parse (folder.getChildFile ("expected.json"));
        ASSERT_TRUE (expected.isObject());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Returns the importer's read code, so tests compare it directly with ReadErrorCode values.
    int import (const juce::String& name, LibraryData& library) const
    {
        VoicingEditorLibraryDataImporter importer (&library);
        return importer.read (folder.getChildFile (name));
    }

    // Every program's bytes (through their MD5 text) and texts, and the favourites.
    void expectImportedContents (const LibraryData& library) const
    {
        const auto* programs = expected["programs"].getArray();
        ASSERT_NE (programs, nullptr);
        // expected.json must list exactly one entry per program, so a program missing from either
        // side fails here rather than in the loop.
        ASSERT_EQ (programs->size(), LibraryData::numPrograms);

        for (int k = 0; k < LibraryData::numPrograms; ++k)
        {
            const auto& program = library.programs[static_cast<size_t> (k)];
            const auto& e = programs->getReference (k);
            // A program's bytes are compared through their MD5 text, so the test needs only 32
            // characters per program.
            EXPECT_EQ (program.hash, e["md5"].toString()) << "program " << k;
            EXPECT_EQ (program.information.programmer, e["programmer"].toString()) << "program " << k;
            EXPECT_EQ (program.information.comment, e["comment"].toString()) << "program " << k;
        }

        // Favourites are two banks of eight places, each compared with the number in
        // expected.json.
        for (int bank = 0; bank < 2; ++bank)
            for (int place = 0; place < 8; ++place)
                EXPECT_EQ (library.favorites.programNumbers[bank][place], static_cast<int> (expected["favorites"][bank][place]))
                    << "bank " << bank << " place " << place;
    }

    juce::File folder;
    juce::var expected;
};

TEST_F (VoicingEditorAllDataImport, ImportsProgramsTextsAndFavourites)
{
    LibraryData library;
    // A tuning is changed before import so the test can tell whether the import leaves tunings
    // alone or resets them to defaults.
    library.tuneScales[2].setNote (5, { 7, 1, 2 });
    const auto scaleBefore = library.tuneScales[2];
    // A default-constructed library, used below to show which values the import changed and which
    // it left untouched.
    const LibraryData fresh;

    ASSERT_EQ (import ("valid.pvlnqz_all", library), ReadErrorCode::NoError);
    expectImportedContents (library);

    // The bytes themselves, the hash refreshed from them, and the Latin-1 texts as characters.
    const auto& program2 = library.programs[2];
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (program2.binary), 4), "PROG");
    EXPECT_EQ (program2.getProgramName(), "P002 Sound  ");
    // The stored hash must equal the MD5 of the binary that was read, so a hash computed before
    // the bytes were copied would fail.
    EXPECT_EQ (program2.hash, juce::MD5 (program2.binary, sizeof (program2.binary)).toHexString());
    EXPECT_EQ (program2.information.programmer, juce::String (juce::CharPointer_UTF8 ("Ren\xc3\xa9" "e")));
    // Byte 0xe9 in the file must arrive as the character U+00E9, not as part of a multi-byte UTF-8
    // sequence.
    EXPECT_EQ (program2.information.comment[3], static_cast<juce::juce_wchar> (0xe9));
    EXPECT_EQ (program2.information.comment.getLastCharacter(), static_cast<juce::juce_wchar> (0xa9));
    EXPECT_EQ (library.programs[1].information.programmer.length(), 24);
    EXPECT_EQ (library.programs[3].information.comment.length(), 64);
    EXPECT_EQ (library.favorites.programNumbers[0][3], 65535);
    // Program 499's hash differs from a fresh library's, so the import reached that far into the
    // programs.
    EXPECT_NE (library.programs[499].hash, fresh.programs[499].hash);

    // Tunings are not part of the file: they stay as the target held them.
    EXPECT_TRUE (library.tuneScales[2] == scaleBefore);
    EXPECT_TRUE (library.tuneOcts[0] == fresh.tuneOcts[0]);
}

TEST_F (VoicingEditorAllDataImport, EachFileGivesItsCode)
{
    auto* codes = expected["codes"].getDynamicObject();
    ASSERT_NE (codes, nullptr);
    // The codes object maps each file name to its expected read code; at least 20 files guard
    // against a script that wrote only a few.
    ASSERT_GE (codes->getProperties().size(), 20);

    for (const auto& entry : codes->getProperties())
    {
        const auto name = entry.name.toString();
        // The var holding the code converts to int for the comparison with import's result.
        const int code = entry.value;
        LibraryData library;
        EXPECT_EQ (import (name, library), code) << name;

        // Files that import carry the same contents whatever their section order or padding.
        if (code == ReadErrorCode::NoError)
            expectImportedContents (library);
    }
}

TEST_F (VoicingEditorAllDataImport, MissingFileOrFolderCannotBeOpened)
{
    LibraryData library;
    EXPECT_EQ (import ("no such file.pvlnqz_all", library), ReadErrorCode::OpenFile);

    VoicingEditorLibraryDataImporter importer (&library);
    // A folder, like a missing file, fails at the open step.
    EXPECT_EQ (importer.read (folder), ReadErrorCode::OpenFile);
}

// Writes a 32-byte header in little-endian order: an 8-byte tag (cut to eight bytes, zero-padded),
// header size, data size, three words, count, a reserved int and four 0xff bytes.
juce::MemoryBlock headerBytes (const char* tag, int headerSize, int dataSize, int count)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < 8; ++i)
        out.writeByte (i < (int) std::strlen (tag) ? tag[i] : 0);
    out.writeShort (static_cast<short> (headerSize));
    out.writeInt (dataSize);
    out.writeShort (1);
    out.writeShort (2);
    // Written as a signed short but expected back as 0xfffe, so the reader must treat the word as
    // unsigned.
    out.writeShort (static_cast<short> (0xfffe));
    out.writeInt (count);
    out.writeInt (-7);
    out.writeRepeatedByte (static_cast<char> (0xff), 4);
    return out.getMemoryBlock();
}

TEST (VoicingEditorFileHeader, ReadsFieldsAndMovesByTheHeaderSize)
{
    // The header claims 40 bytes, but only 32 are written, so the reader must skip 8 of the ten
    // appended bytes to reach position 40.
    auto bytes = headerBytes ("40893PrgD", 40, 1168, 500);
    bytes.append ("0123456789", 10);
    juce::MemoryInputStream stream (bytes, false);
    VoicingEditorFileHeaderReaderWriter header;

    ASSERT_EQ (header.read (stream), VoicingEditorFileHeaderReaderWriter::ok);
    EXPECT_EQ (header.tag, "40893Prg");
    // A ninth tag character is dropped when stored, so two tags that differ only there compare
    // equal.
    EXPECT_EQ (header.tag, VoicingEditorFileHeaderReaderWriter::storedTag ("40893PrgS"));
    EXPECT_EQ (header.dataSize, 1168);
    EXPECT_EQ (header.count, 500);
    EXPECT_EQ (header.reserved, -7);
    EXPECT_EQ (header.word1, 1);
    EXPECT_EQ (header.word2, 2);
    EXPECT_EQ (header.word3, 0xfffe);
    EXPECT_EQ (stream.getPosition(), 40);

    // A short tag ends at its zero byte; a header size beyond the stream stops at its end.
    juce::MemoryInputStream shortTag (headerBytes ("Ab", 500, 0, 1), true);
    ASSERT_EQ (header.read (shortTag), VoicingEditorFileHeaderReaderWriter::ok);
    EXPECT_EQ (header.tag, "Ab");
    EXPECT_EQ (shortTag.getPosition(), 32);
}

TEST (VoicingEditorFileHeader, RefusesEmptyAndCutHeaders)
{
    VoicingEditorFileHeaderReaderWriter header;
    juce::MemoryInputStream empty (nullptr, 0, false);
    // noTag applies to a stream with no bytes at all; the cut at one byte below gives truncated
    // instead.
    EXPECT_EQ (header.read (empty), VoicingEditorFileHeaderReaderWriter::noTag);

    const auto bytes = headerBytes ("40893AllD", 32, 0, 3);
    // The cuts are one byte, the whole tag with nothing after it, and one byte short of the full
    // 32.
    for (size_t cut : { size_t (1), size_t (8), size_t (31) })
    {
        juce::MemoryInputStream stream (bytes.getData(), cut, false);
        EXPECT_EQ (header.read (stream), VoicingEditorFileHeaderReaderWriter::truncated) << cut;
    }
}
} // namespace
