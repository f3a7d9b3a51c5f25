/*
 * Checks the zip-based library, program, tuning and preset file formats end to end. Writer output
 * is compared member by member, in member order and down to the exact table-of-contents text. The
 * readers are then run on those archives and on hand-built ones, and their result codes are
 * checked. Hand-built archives come from a list of named members, with makeFile appending the
 * table last, so one test can vary a single member or a single table entry.
 * ZipLibraryFileReader::parse is called directly to inspect its record lists and its count of
 * parsed documents, while the kind-specific readers are checked for what they copy into their
 * targets.
 */
#include "files/LibraryFileReader.h"
#include "files/LibraryFileWriter.h"
#include "files/presets/PresetFileReader.h"
#include "files/presets/PresetFileWriter.h"
#include "files/ProgramFileReader.h"
#include "files/ProgramFileWriter.h"
#include "files/ReadErrorCode.h"
#include "files/TuneOctFileReader.h"
#include "files/TuneOctFileWriter.h"
#include "files/TuneScaleFileReader.h"
#include "files/TuneScaleFileWriter.h"
#include "files/WriteErrorCode.h"
#include "files/zip/ZipLibraryFileReader.h"
#include "files/zip/ZipLibraryFileWriter.h"
#include "ZipTestSupport.h"
#include "fuzz/FuzzSupport.h"
#include "support/FileSizeLimit.h"

#include "data/LibraryData.h"
#include "data/PresetData.h"


using namespace ziptest;
using namespace x40893_file;

namespace
{
// Written tables and information members end each line, including the last, with CR LF, so the
// expected texts are joined with this separator.
const juce::String crlf ("\r\n");

// Unpacks the whole archive, looks the member up by its exact name, and decodes its bytes as
// UTF-8. If the member is absent it returns "<missing>", so a comparison fails with readable text.
juce::String memberText (const juce::File& archive, const juce::String& name)
{
    MemoryBasedZipUncompressor zip (archive);
    zip.uncompressAll();
    auto it = zip.findEntryData (name);
    return it == zip.endOfEntryData() ? juce::String ("<missing>") : juce::String::fromUTF8 ((const char*) it->second.getData(), (int) it->second.getSize());
}

// A library whose every program, tuning and favourite differs from the initial contents.
x40893_data::LibraryData makeDistinctLibrary()
{
    // Starts from the initial contents; the loop below changes all 500 programs.
    x40893_data::LibraryData library;
    for (int i = 0; i < 500; ++i)
    {
        auto& p = library.programs[(size_t) i];
        p.setProgramName ("P" + juce::String (i));
        // Bytes 600 and 601 hold i's low and high byte. For example, i = 300 gives 0x2C and 0x01,
        // so no two of the 500 binaries are equal.
        p.binary[600] = (juce::uint8) (i & 0xff);
        p.binary[601] = (juce::uint8) (i >> 8);
        // The hash is recomputed after the bytes change, so comparing hashes after reading back
        // checks real values.
        p.updateHash();
        p.information.programmer = "Programmer " + juce::String (i);
        // Program 7's comment carries markup characters, both kinds of quote, non-ASCII letters
        // and a newline, so escaping and UTF-8 must both survive the round trip.
        p.information.comment = i == 7 ? juce::String::fromUTF8 (u8"<b>&\"quoted\" 'x' \u00e9\u97f3\nsecond line")
                                        : "c" + juce::String (i);
    }
    for (int b = 0; b < 2; ++b)
        for (int k = 0; k < 8; ++k)
            library.favorites.programNumbers[b][k] = 499 - (b * 8 + k) * 3;
    for (int s = 0; s < 6; ++s)
    {
        // Scale s changes byte 5 + s and octave s changes byte 1 + s, so each of the six differs
        // from the others and from the initial data, and each is rehashed.
        library.tuneScales[(size_t) s].binary[5 + s] = 0x55;
        library.tuneScales[(size_t) s].updateHash();
        library.tuneOcts[(size_t) s].binary[1 + s] = 0x22;
        library.tuneOcts[(size_t) s].updateHash();
    }
    return library;
}

juce::String tableOfContents (const juce::String& product, const juce::String& contents)
{
    // Builds a table without count attributes or line breaks; the reader does not need either to
    // accept it.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelkMSRezudadid_Data><Product>" + product
         + "</Product><Contents>" + contents + "</Contents></VelkMSRezudadid_Data>";
}

juce::String programEntry (const juce::String& info, const juce::String& bin)
{
    return "<ProgramData><Information>" + info + "</Information><ProgramBinary>" + bin + "</ProgramBinary></ProgramData>";
}

juce::MemoryBlock programInfo (const juce::String& programmer)
{
    // A minimal information document with a fixed comment; only the programmer text varies.
    return bytesOf ("<qz_ProgramInformation><Programmer>" + programmer + "</Programmer><Comment>c</Comment></qz_ProgramInformation>");
}

juce::MemoryBlock filledBytes (size_t n, int value)
{
    // The block has exactly n bytes, all equal to value, so each binary-size limit can be hit
    // exactly.
    juce::MemoryBlock b (n);
    b.fillWith ((juce::uint8) value);
    return b;
}

using Members = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

juce::File makeFile (const TempFolder& tmp, const juce::String& toc, Members members)
{
    // The counter gives every crafted archive its own name, so files made one after another in the
    // same folder do not replace each other.
    static int counter = 0;
    // The table is appended after the given members, the same place the writers put it.
    members.push_back ({ "FileInformation.xml", bytesOf (toc) });
    return writeFile (tmp / ("crafted" + juce::String (++counter) + ".pvlnqzlib"), makeArchive (members));
}

// Runs only the archive-level parse and returns its code, with no kind-specific reader involved.
int parseCode (const juce::File& f)
{
    ZipLibraryFileReader reader (f);
    return reader.parse();
}
} // namespace

//==============================================================================
TEST (ZipLibraryFileWriter, ProgramFileTableOfContentsIsExactlyTheFormat)
{
    TempFolder tmp;
    x40893_data::ProgramData program;
    const auto file = tmp / "one.pvlnqzprog";
    // A default program is saved as a program file, which the writer stores as a one-program
    // archive.
    ASSERT_EQ (ProgramFileWriter (&program).write (file), WriteErrorCode::NoError);

    // The exact table expected: two-space indentation, the Contents attributes wrapped onto a
    // continuation line aligned under the first attribute, CR LF after every line, and counts for
    // all five kinds.
    const juce::String expected = juce::StringArray {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "",
        "<VelkMSRezudadid_Data>",
        "  <Product>parvoline qz</Product>",
        "  <Contents NumFavoriteData=\"0\" NumProgramData=\"1\" NumPresetInformation=\"0\"",
        "            NumTuneScaleData=\"0\" NumTuneOctData=\"0\">",
        "    <ProgramData>",
        "      <Information>Prog_000.prog_info</Information>",
        "      <ProgramBinary>Prog_000.prog_bin</ProgramBinary>",
        "    </ProgramData>",
        "  </Contents>",
        "</VelkMSRezudadid_Data>",
        "" }.joinIntoString (crlf);
    EXPECT_EQ (memberText (file, "FileInformation.xml"), expected);

    MemoryBasedZipUncompressor zip (file);
    // Three members: the program's binary, its information and the table.
    ASSERT_EQ (zip.getNumEntries(), 3);
    EXPECT_EQ (zip.getEntry (0).name, "Prog_000.prog_bin"); // binary before information
    EXPECT_EQ (zip.getEntry (1).name, "Prog_000.prog_info");
    EXPECT_EQ (zip.getEntry (2).name, "FileInformation.xml");
}

TEST (ZipLibraryFileWriter, TuningFilesUseTheVariantWithoutFavourites)
{
    TempFolder tmp;
    x40893_data::TuneScaleData scale;
    const auto file = tmp / "s.pvlnqztuns";
    // The tuning writers return 0 on success, the value WriteErrorCode::NoError is compared
    // against elsewhere.
    ASSERT_EQ (TuneScaleFileWriter (&scale).write (file), 0);

    const auto toc = memberText (file, "FileInformation.xml");
    // The tuning variant leaves out NumFavoriteData, so the attribute line wraps after
    // NumTuneScaleData instead of NumPresetInformation.
    EXPECT_TRUE (toc.contains ("  <Contents NumProgramData=\"0\" NumPresetInformation=\"0\" NumTuneScaleData=\"1\"" + crlf
                               + "            NumTuneOctData=\"0\">" + crlf)) << toc;
    EXPECT_FALSE (toc.contains ("Favorite"));
    // Scale members use the TunS_ prefix and a TuneScaleBinary element in place of ProgramBinary.
    EXPECT_TRUE (toc.contains ("<Information>TunS_000.TunS_info</Information>" + crlf
                               + "      <TuneScaleBinary>TunS_000.TunS_bin</TuneScaleBinary>"));

    x40893_data::TuneOctData octave;
    const auto octFile = tmp / "o.pvlnqztuno";
    ASSERT_EQ (TuneOctFileWriter (&octave).write (octFile), 0);
    EXPECT_TRUE (memberText (octFile, "FileInformation.xml").contains ("NumTuneScaleData=\"0\"" + crlf + "            NumTuneOctData=\"1\">"));
}

TEST (LibraryFile, WritesAndReadsBackAWholeLibrary)
{
    TempFolder tmp;
    const auto library = makeDistinctLibrary();
    const auto file = tmp / "all.pvlnqzlib";
    ASSERT_EQ (LibraryFileWriter (&library).write (file), WriteErrorCode::NoError);

    MemoryBasedZipUncompressor zip (file);
    // 1026 members = 1 favourites + 500 × 2 program members + 6 × 2 scale members + 6 × 2 octave
    // members + 1 table.
    ASSERT_EQ (zip.getNumEntries(), 1026);
    EXPECT_EQ (zip.getEntry (0).name, "FavoriteData.fav_data");
    EXPECT_EQ (zip.getEntry (1).name, "Prog_000.prog_bin");
    // Favourites come first, then each program's binary before its information: Prog_498's binary
    // is at index 1 + 2 × 498 = 997, and the first scale binary is at 1 + 1000 = 1001.
    EXPECT_EQ (zip.getEntry (997).name, "Prog_498.prog_bin");
    EXPECT_EQ (zip.getEntry (1001).name, "TunS_000.TunS_bin");
    EXPECT_EQ (zip.getEntry (1025).name, "FileInformation.xml");

    const auto toc = memberText (file, "FileInformation.xml");
    EXPECT_TRUE (toc.contains ("<Contents NumFavoriteData=\"1\" NumProgramData=\"500\" NumPresetInformation=\"0\"" + crlf
                               + "            NumTuneScaleData=\"6\" NumTuneOctData=\"6\">"));
    // Programs appear in the table in slot order.
    EXPECT_LT (toc.indexOf ("Prog_000.prog_info"), toc.indexOf ("Prog_001.prog_info"));
    EXPECT_LT (toc.indexOf ("Prog_498.prog_info"), toc.indexOf ("Prog_499.prog_info"));
    // The table lists the other members but never itself.
    EXPECT_FALSE (toc.contains (">FileInformation.xml<"));
    // The favourites member starts with the declaration, a blank line, then its root, which shows
    // up as two CR LF pairs.
    EXPECT_TRUE (memberText (file, "FavoriteData.fav_data").startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + crlf + crlf + "<qz_Favorite>"));

    x40893_data::LibraryData loaded;
    // A stale value put in the target shows that reading replaces each program's information
    // rather than merging into it.
    loaded.programs[3].information.comment = "stale";
    ASSERT_EQ (LibraryFileReader (&loaded).read (file), ReadErrorCode::NoError);
    for (size_t i = 0; i < 500; ++i)
    {
        ASSERT_EQ (std::memcmp (loaded.programs[i].binary, library.programs[i].binary, 1024), 0) << i;
        EXPECT_EQ (loaded.programs[i].information, library.programs[i].information) << i;
        EXPECT_EQ (loaded.programs[i].hash, library.programs[i].hash) << i;
    }
    EXPECT_EQ (loaded.programs[7].information.comment, library.programs[7].information.comment);
    EXPECT_EQ (loaded.favorites, library.favorites);
    for (size_t s = 0; s < 6; ++s)
    {
        // Scale binaries are compared over 384 bytes and octave binaries over 36, the sizes the
        // writers store for these kinds.
        EXPECT_EQ (std::memcmp (loaded.tuneScales[s].binary, library.tuneScales[s].binary, 384), 0);
        EXPECT_EQ (loaded.tuneScales[s].hash, library.tuneScales[s].hash);
        EXPECT_EQ (std::memcmp (loaded.tuneOcts[s].binary, library.tuneOcts[s].binary, 36), 0);
    }
}

TEST (LibraryFile, PassesStandardZipTools)
{
    // Both tools are external programs; without them the test is skipped rather than failed.
    if (! hasTool ("unzip") || ! hasTool ("python3"))
        GTEST_SKIP() << "unzip or python3 is not installed";

    TempFolder tmp;
    const auto library = makeDistinctLibrary();
    const auto file = tmp / "tools.pvlnqzlib";
    ASSERT_EQ (LibraryFileWriter (&library).write (file), 0);

    // unzip -t checks every member's CRC. Success requires exit status 0 and its summary line, and
    // on failure only the tail of the output is shown.
    const auto unzip = run ("unzip -t " + file.getFullPathName().quoted());
    EXPECT_EQ (unzip.first, 0) << unzip.second;
    EXPECT_TRUE (unzip.second.contains ("No errors detected")) << unzip.second.getLastCharacters (300);

    // Python's zipfile serves as a second independent reader. It must find no bad member, 1026
    // names with the table last, and the stored sizes of one program, one scale and one octave
    // binary.
    const auto python = run ("python3 -c \"import sys, zipfile\n"
                             "z = zipfile.ZipFile(sys.argv[1])\n"
                             "assert z.testzip() is None\n"
                             "n = z.namelist()\n"
                             "assert len(n) == 1026 and n[-1] == 'FileInformation.xml'\n"
                             "assert len(z.read('Prog_123.prog_bin')) == 1024\n"
                             "assert len(z.read('TunS_005.TunS_bin')) == 384 and len(z.read('TunO_005.TunO_bin')) == 36\n"
                             "print('ok')\" " + file.getFullPathName().quoted());
    EXPECT_EQ (python.first, 0) << python.second;
    EXPECT_TRUE (python.second.contains ("ok"));
}

TEST (LibraryFile, AFailedSaveLeavesThePreviousLibraryUnchanged)
{
    TempFolder tmp;
    const auto file = tmp / "mine.pvlnqzlib";
    x40893_data::LibraryData original;
    original.programs[0].information.comment = "the only copy of my work";
    ASSERT_EQ (LibraryFileWriter (&original).write (file), 0);
    // The exact bytes of the saved library, to compare after the failed save.
    const auto before = contentsOf (file);

    const auto other = makeDistinctLibrary();
    int code = -1;
    {
        // The disk fills up halfway through the new archive (holds for root too).
        FileSizeLimit limit ((rlim_t) before.getSize() / 2);
        code = LibraryFileWriter (&other).write (file);
    }
    // The failure must be reported as WriteData, leave the old file byte for byte, and leave no
    // other file in the folder.
    EXPECT_EQ (code, WriteErrorCode::WriteData);
    EXPECT_EQ (contentsOf (file), before);
    EXPECT_EQ (tmp.folder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);

    x40893_data::LibraryData reread;
    // The surviving file must still read back with its original comment.
    ASSERT_EQ (LibraryFileReader (&reread).read (file), 0);
    EXPECT_EQ (reread.programs[0].information.comment, "the only copy of my work");

    // A file that cannot be replaced gives 1 and stays as it was; a folder in the way cannot be
    // opened as a file (2).
    const juce::File unreplaceable ("/proc/version");
    const auto procText = unreplaceable.loadFileAsString();
    // The write must fail with DeleteFile and leave the existing file's contents as they were.
    EXPECT_EQ (ProgramFileWriter (&original.programs[0]).write (unreplaceable), WriteErrorCode::DeleteFile);
    EXPECT_EQ (unreplaceable.loadFileAsString(), procText);

    const auto folderInTheWay = tmp / "taken.pvlnqzlib";
    // Creating a file inside the target path makes that path a non-empty folder.
    folderInTheWay.getChildFile ("inside").create();
    // The folder must give OpenFile, and the file inside it must survive.
    EXPECT_EQ (ProgramFileWriter (&original.programs[0]).write (folderInTheWay), WriteErrorCode::OpenFile);
    EXPECT_TRUE (folderInTheWay.getChildFile ("inside").existsAsFile());

    // Missing parent folders are not created; the writer reports OpenFile.
    EXPECT_EQ (ProgramFileWriter (&original.programs[0]).write (tmp.folder.getChildFile ("no/such/dir.pvlnqzprog")),
               WriteErrorCode::OpenFile);
}

TEST (LibraryFile, ProgramCountsBeyondTheLibraryAndBelowIt)
{
    TempFolder tmp;
    // 300 is fewer programs than a library holds and 600 is more; both files must read without
    // error.
    for (int count : { 300, 600 })
    {
        ZipLibraryFileWriter writer;
        x40893_data::FavoriteData favorites;
        // A favourites member is added because the library reader refuses a file that lacks one.
        writer.addFavoriteMember (ZipLibraryFileWriter::favoriteDataName, *favorites.createXml());
        x40893_data::ProgramData program;
        for (int i = 0; i < count; ++i)
        {
            program.setProgramName ("N" + juce::String (i));
            writer.addProgram (program);
        }
        const auto file = tmp / ("n" + juce::String (count) + ".pvlnqzlib");
        ASSERT_EQ (writer.writeLibraryFile (file), 0);

        x40893_data::LibraryData loaded;
        ASSERT_EQ (LibraryFileReader (&loaded).read (file), 0) << count;
        EXPECT_EQ (loaded.programs[0].getProgramName().trimEnd(), "N0");
        EXPECT_EQ (loaded.programs[299].getProgramName().trimEnd(), "N299");
        // With 300 programs, slot 499 keeps the initial program. With 600, it gets N499, and
        // entries past slot 499 are not taken.
        EXPECT_EQ (loaded.programs[499].getProgramName().trimEnd(), count == 300 ? "Init Program" : "N499");
        // Extra programs in the file never reach the spare program slot.
        EXPECT_EQ (loaded.spareProgram.getProgramName(), "Init Program");
    }
}

TEST (ProgramAndTuningFiles, TakeWhatTheirKindNeeds)
{
    TempFolder tmp;

    // A program file that lists several programs loads the first.
    {
        ZipLibraryFileWriter writer;
        x40893_data::ProgramData a, b;
        a.setProgramName ("First");
        a.information.programmer = "me";
        b.setProgramName ("Second");
        writer.addProgram (a);
        writer.addProgram (b);
        const auto file = tmp / "two.pvlnqzprog";
        ASSERT_EQ (writer.writeLibraryFile (file), 0);
        x40893_data::ProgramData loaded;
        // The program reader takes the first program listed, including its information and hash,
        // and ignores the second.
        ASSERT_EQ (ProgramFileReader (&loaded).read (file), 0);
        EXPECT_EQ (loaded.getProgramName().trimEnd(), "First");
        EXPECT_EQ (loaded.information.programmer, "me");
        EXPECT_EQ (loaded.hash, a.hash);
    }

    // A tuning brings back its notes but not its texts.
    x40893_data::TuneScaleData scale;
    scale.binary[30] = 0x11;
    scale.updateHash();
    scale.information.programmer = "someone";
    scale.information.comment = "comment";
    const auto scaleFile = tmp / "s.pvlnqztuns";
    ASSERT_EQ (TuneScaleFileWriter (&scale).write (scaleFile), 0);
    x40893_data::TuneScaleData loadedScale;
    ASSERT_EQ (TuneScaleFileReader (&loadedScale).read (scaleFile), 0);
    EXPECT_EQ (std::memcmp (loadedScale.binary, scale.binary, 384), 0);
    EXPECT_EQ (loadedScale.hash, scale.hash);
    // The scale's binary and hash come back, but its programmer and comment stay empty even though
    // they were set before writing.
    EXPECT_TRUE (loadedScale.information.programmer.isEmpty());
    EXPECT_TRUE (loadedScale.information.comment.isEmpty());

    x40893_data::TuneOctData octave;
    octave.binary[0] = 0x7f;
    octave.updateHash();
    const auto octFile = tmp / "o.pvlnqztuno";
    ASSERT_EQ (TuneOctFileWriter (&octave).write (octFile), 0);
    x40893_data::TuneOctData loadedOct;
    ASSERT_EQ (TuneOctFileReader (&loadedOct).read (octFile), 0);
    EXPECT_EQ (loadedOct.binary[0], 0x7f);
    EXPECT_EQ (loadedOct.hash, octave.hash);

    // Each reader refuses a file without what it needs, leaving its target alone.
    x40893_data::TuneOctData untouched;
    untouched.information.comment = "kept";
    // Each reader gives its kind's own missing code for a file of another kind and leaves its
    // target untouched: the comment set before stays "kept".
    EXPECT_EQ (TuneOctFileReader (&untouched).read (scaleFile), ReadErrorCode::TuneOctDataMissing);
    EXPECT_EQ (TuneScaleFileReader (&loadedScale).read (octFile), ReadErrorCode::TuneScaleDataMissing);
    EXPECT_EQ (untouched.information.comment, "kept");
    x40893_data::ProgramData program;
    EXPECT_EQ (ProgramFileReader (&program).read (scaleFile), ReadErrorCode::ProgramDataMissing);
    x40893_data::LibraryData library;
    // The library reader's first missing piece is the favourites, so a scale file gives
    // FavoriteDataMissing.
    EXPECT_EQ (LibraryFileReader (&library).read (scaleFile), ReadErrorCode::FavoriteDataMissing);
    x40893_data::PresetData preset;
    EXPECT_EQ (PresetFileReader (&preset).read (scaleFile), ReadErrorCode::PresetInformationMissing);
}

TEST (PresetFile, InformationMemberAndPartialPresets)
{
    TempFolder tmp;
    x40893_data::PresetData preset;
    preset.information.DataID = "Factory Presets";
    preset.information.Name = "Factory";
    preset.information.Author = "A & B";
    preset.information.Version = 3;
    preset.information.NumOfProg = 200;
    preset.information.Copyright = "(c)";
    for (int i = 0; i < 500; ++i)
        preset.programs[(size_t) i].setProgramName ("F" + juce::String (i));

    const auto file = tmp / "f.pvlnqzpreset";
    ASSERT_EQ (PresetFileWriter (&preset).write (file), 0);

    // Date and Prefix are written as empty elements even when unset, and & in the author is
    // escaped as &amp;.
    const juce::String expectedInfo = juce::StringArray {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "", "<qz_Preset>",
        "  <DataID>Factory Presets</DataID>", "  <Name>Factory</Name>", "  <Author>A &amp; B</Author>",
        "  <Version>3</Version>", "  <NumOfProg>200</NumOfProg>", "  <Date></Date>", "  <Prefix></Prefix>",
        "  <Copyright>(c)</Copyright>", "</qz_Preset>", "" }.joinIntoString (crlf);
    EXPECT_EQ (memberText (file, "PresetInformation.xml"), expectedInfo);
    EXPECT_TRUE (memberText (file, "FileInformation.xml").contains ("NumFavoriteData=\"0\" NumProgramData=\"500\" NumPresetInformation=\"1\""));

    x40893_data::PresetData loaded;
    // The stale date must be replaced by the empty one from the file, which makes the whole
    // information compare equal.
    loaded.information.Date = "stale";
    ASSERT_EQ (PresetFileReader (&loaded).read (file), 0);
    EXPECT_EQ (loaded.information, preset.information);
    EXPECT_EQ (loaded.programs[499].getProgramName().trimEnd(), "F499");

    // Only 200 programs in the file: the rest are initial programs.
    ZipLibraryFileWriter writer;
    writer.addPresetInformationMember (ZipLibraryFileWriter::presetInformationName,
                                       *PresetFileWriter::createPresetInformationXml (preset.information));
    for (int i = 0; i < 200; ++i)
        writer.addProgram (preset.programs[(size_t) i]);
    const auto partial = tmp / "p.pvlnqzpreset";
    ASSERT_EQ (writer.writeLibraryFile (partial), 0);
    x40893_data::PresetData partialPreset;
    // This slot lies past the file's 200 programs. The reader resets it to the initial program, so
    // old contents do not survive.
    partialPreset.programs[300].setProgramName ("Leftover");
    ASSERT_EQ (PresetFileReader (&partialPreset).read (partial), 0);
    EXPECT_EQ (partialPreset.programs[199].getProgramName().trimEnd(), "F199");
    EXPECT_EQ (partialPreset.programs[200].getProgramName(), "Init Program");
    EXPECT_EQ (partialPreset.programs[300].getProgramName(), "Init Program");
    // NumOfProg comes from the information member and is not recounted from the entries.
    EXPECT_EQ (partialPreset.information.NumOfProg, 200);
}

// Version is at most 1000 (0 when not given) and a preset offers 1 to 500 programs; numbers
// outside are held at the nearest end, a count outside means all 500.
TEST (PresetFile, OutOfRangeNumbersAreHeldInRangeWhenRead)
{
    TempFolder tmp;
    // A null string means the element is left out of the information member.
    struct Case { const char* version; const char* numOfProg; int expectedVersion, expectedNumOfProg; };
    // For example, "1001"/"501" becomes 1000/500, and "-3"/"0" becomes 0/500 because a count
    // outside 1..500 means all 500. " 12x" reads as 12, ignoring the leading space and trailing
    // letters, while "abc" reads as 0.
    const Case cases[] = {
        { "7", "200", 7, 200 },          { "1000", "1", 1000, 1 },       { "0", "500", 0, 500 },
        { "1001", "501", 1000, 500 },    { "-3", "0", 0, 500 },          { "-2147483648", "-5", 0, 500 },
        { "99999999999", "4294967496", 1000, 500 }, { "abc", " 12x", 0, 12 }, { nullptr, nullptr, 0, 500 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.version == nullptr ? "absent" : c.version) + " / " + (c.numOfProg == nullptr ? "absent" : c.numOfProg));
        juce::XmlElement info ("qz_Preset");
        info.createNewChildElement ("Name")->addTextElement ("p");
        if (c.version != nullptr)
            info.createNewChildElement ("Version")->addTextElement (c.version);
        if (c.numOfProg != nullptr)
            info.createNewChildElement ("NumOfProg")->addTextElement (c.numOfProg);

        ZipLibraryFileWriter writer;
        writer.addPresetInformationMember (ZipLibraryFileWriter::presetInformationName, info);
        // The same path is reused for every case, and each write replaces the previous archive.
        const auto file = tmp / "n.pvlnqzpreset";
        ASSERT_EQ (writer.writeLibraryFile (file), 0);

        x40893_data::PresetData loaded;
        ASSERT_EQ (PresetFileReader (&loaded).read (file), 0);
        EXPECT_EQ (loaded.information.Name, "p");
        EXPECT_EQ (loaded.information.Version, c.expectedVersion);
        EXPECT_EQ (loaded.information.NumOfProg, c.expectedNumOfProg);
    }
}

//==============================================================================
TEST (ZipLibraryFileReader, RefusesArchivesThatAreNotLibraries)
{
    TempFolder tmp;
    const auto bin = filledBytes (1024, 1);
    const auto prog = programEntry ("Prog_000.prog_info", "Prog_000.prog_bin");
    const Members program { { "Prog_000.prog_bin", bin }, { "Prog_000.prog_info", programInfo ("x") } };

    // A missing file and a file that is not a zip both give FailedToUncompressZipFile.
    EXPECT_EQ (parseCode (tmp / "missing.pvlnqzlib"), ReadErrorCode::FailedToUncompressZipFile);
    EXPECT_EQ (parseCode (writeFile (tmp / "text.pvlnqzlib", bytesOf ("not a zip at all"))), ReadErrorCode::FailedToUncompressZipFile);
    // An archive without a table gives the same code as a table that is not XML.
    EXPECT_EQ (parseCode (writeFile (tmp / "notoc.pvlnqzlib", makeArchive (program))), ReadErrorCode::FailedToParseXmlDocument);
    EXPECT_EQ (parseCode (makeFile (tmp, "not xml <<", program)), ReadErrorCode::FailedToParseXmlDocument);
    // A wrong root tag, or a right root without Contents, parses but is InvalidXmlDocument.
    EXPECT_EQ (parseCode (makeFile (tmp, "<Other><Product>parvoline qz</Product><Contents/></Other>", program)),
               ReadErrorCode::InvalidXmlDocument);
    EXPECT_EQ (parseCode (makeFile (tmp, "<VelkMSRezudadid_Data><Product>parvoline qz</Product></VelkMSRezudadid_Data>", program)),
               ReadErrorCode::InvalidXmlDocument);
    // The product text is compared exactly, including letter case, so empty, different and
    // differently cased names all give DifferentTargetDevice.
    EXPECT_EQ (parseCode (makeFile (tmp, tableOfContents ("", prog), program)), ReadErrorCode::DifferentTargetDevice);
    EXPECT_EQ (parseCode (makeFile (tmp, tableOfContents ("other synth", prog), program)), ReadErrorCode::DifferentTargetDevice);
    EXPECT_EQ (parseCode (makeFile (tmp, tableOfContents ("Parvoline QZ", prog), program)), ReadErrorCode::DifferentTargetDevice);
}

TEST (ZipLibraryFileReader, RefusesALibraryWhoseMemberBytesWereDamaged)
{
    TempFolder tmp;
    const Members members { { "Prog_000.prog_bin", filledBytes (1024, 1) },
                            { "Prog_000.prog_info", programInfo ("x") },
                            { "FileInformation.xml", bytesOf (tableOfContents ("parvoline qz", programEntry ("Prog_000.prog_info", "Prog_000.prog_bin"))) } };
    std::vector<size_t> offsets;
    // A stored archive keeps member bytes unchanged, and offsets receives where each member's data
    // starts, so one byte can be changed in place.
    auto zip = makeStoredArchive (members, &offsets);
    ASSERT_EQ (parseCode (writeFile (tmp / "intact.pvlnqzlib", zip)), ReadErrorCode::NoError);

    zip[offsets[0] + 600] = 2; // one program byte, as a bad sector or a broken copy leaves it
    // The changed byte must be caught while the archive is unpacked, before any program is built.
    EXPECT_EQ (parseCode (writeFile (tmp / "damaged.pvlnqzlib", zip)), ReadErrorCode::FailedToUncompressZipFile);
}

TEST (ZipLibraryFileReader, MatchesElementsWithoutCaseButMembersExactly)
{
    TempFolder tmp;
    const Members program { { "Prog_000.prog_bin", filledBytes (1024, 9) }, { "Prog_000.prog_info", programInfo ("who") } };
    // Every element name in this table is in a different case from the writer's, and the reader
    // must still find each one.
    const auto shouting = "<?xml version=\"1.0\"?><VELKMSREZUDADID_DATA><product>parvoline qz</product><CONTENTS>"
                          "<programdata><INFORMATION>Prog_000.prog_info</INFORMATION><programBINARY>Prog_000.prog_bin"
                          "</programBINARY></programdata></CONTENTS></VELKMSREZUDADID_DATA>";
    {
        ZipLibraryFileReader reader (makeFile (tmp, shouting, program));
        ASSERT_EQ (reader.parse(), 0);
        ASSERT_EQ (reader.programList.size(), 1u);
        EXPECT_EQ (reader.programList[0]->program.binary[1023], 9);
        EXPECT_EQ (reader.programList[0]->program.information.programmer, "who");
    }

    // Member names are matched exactly: a table naming PROG_000.prog_bin does not find
    // Prog_000.prog_bin and gives ProgramDataMissing.
    EXPECT_EQ (parseCode (makeFile (tmp, tableOfContents ("parvoline qz", programEntry ("Prog_000.prog_info", "PROG_000.prog_bin")), program)),
               ReadErrorCode::ProgramDataMissing);
}

TEST (ZipLibraryFileReader, ChecksEachMemberInKindOrder)
{
    TempFolder tmp;
    const auto toc = [] (const juce::String& c) { return tableOfContents ("parvoline qz", c); };
    const auto prog = programEntry ("i", "b");
    const auto scale = juce::String ("<TuneScaleData><Information>si</Information><TuneScaleBinary>sb</TuneScaleBinary></TuneScaleData>");
    const auto octave = juce::String ("<TuneOctData><Information>oi</Information><TuneOctBinary>ob</TuneOctBinary></TuneOctData>");
    const auto favorite = juce::String ("<FavoriteData><File>fav</File></FavoriteData>");
    const auto presetInfo = juce::String ("<PresetInformation><File>pi</File></PresetInformation>");
    const auto scaleInfo = bytesOf ("<parvolineqz_TuneScaleInformation/>");
    const auto octInfo = bytesOf ("<parvolineqz_TuneOctInformation/>");

    // The limits these cases show: a program binary needs at least 1024 bytes (1023 is refused,
    // 1100 accepted), a scale needs 384 and an octave 36. Favourites are checked before programs
    // and preset information, so a table missing several members reports FavoriteDataMissing. An
    // entry without a binary element is skipped.
    const struct { const char* what; juce::String toc; Members members; int code; } cases[] = {
        { "program binary of 1023 bytes", toc (prog), { { "b", filledBytes (1023, 1) }, { "i", programInfo ("x") } }, ReadErrorCode::FailedToReadProgramBinary },
        { "program information not XML", toc (prog), { { "b", filledBytes (1024, 1) }, { "i", bytesOf ("<<") } }, ReadErrorCode::FailedToReadProgramInformation },
        { "program information of another kind", toc (prog), { { "b", filledBytes (1024, 1) }, { "i", bytesOf ("<qz_Favorite/>") } }, ReadErrorCode::FailedToReadProgramInformation },
        { "scale member missing", toc (scale), { { "sb", filledBytes (384, 0) } }, ReadErrorCode::TuneScaleDataMissing },
        { "scale binary short", toc (scale), { { "sb", filledBytes (383, 0) }, { "si", scaleInfo } }, ReadErrorCode::FailedToReadTuneScaleBinary },
        { "scale information refused", toc (scale), { { "sb", filledBytes (384, 0) }, { "si", octInfo } }, ReadErrorCode::FailedToReadTuneScaleInformation },
        { "octave binary empty", toc (octave), { { "ob", {} }, { "oi", octInfo } }, ReadErrorCode::FailedToReadTuneOctBinary },
        { "octave member missing", toc (octave), { { "oi", octInfo } }, ReadErrorCode::TuneOctDataMissing },
        { "octave information refused", toc (octave), { { "ob", filledBytes (36, 0) }, { "oi", scaleInfo } }, ReadErrorCode::FailedToReadTuneOctInformation },
        { "favourites of another kind", toc (favorite), { { "fav", bytesOf ("<qz_Preset/>") } }, ReadErrorCode::FailedToReadFavoriteData },
        { "favourites not XML", toc (favorite), { { "fav", bytesOf ("") } }, ReadErrorCode::FailedToReadFavoriteData },
        { "favourite and program both missing", toc (prog + favorite), {}, ReadErrorCode::FavoriteDataMissing },
        { "preset information missing", toc (presetInfo + prog), {}, ReadErrorCode::FavoriteDataMissing },
        { "preset information of another kind", toc (presetInfo), { { "pi", bytesOf ("<qz_Favorite/>") } }, ReadErrorCode::FailedToReadPresetInformation },
        { "entry without its binary is skipped", toc ("<ProgramData><Information>i</Information></ProgramData>"), {}, ReadErrorCode::NoError },
        { "program binary of 1100 bytes", toc (prog), { { "b", filledBytes (1100, 1) }, { "i", programInfo ("x") } }, ReadErrorCode::NoError },
    };

    for (auto& c : cases)
        EXPECT_EQ (parseCode (makeFile (tmp, c.toc, c.members)), c.code) << c.what;
}

TEST (ZipLibraryFileReader, SiblingProductsAreReadWithoutFavourites)
{
    TempFolder tmp;
    // The table has no count attributes, and the program entry appears twice with the same
    // members.
    const auto contents = juce::String ("<FavoriteData><File>fav</File></FavoriteData>")
                        + "<PresetInformation><File>pi</File></PresetInformation>" + programEntry ("i", "b") + programEntry ("i", "b");
    // The favourites member is of a kind the reader would refuse, which shows it is never read for
    // a sibling product.
    const Members members { { "fav", bytesOf ("<wrong/>") },
                            { "pi", bytesOf ("<qz_Preset><DataID>id</DataID><Version>+7</Version></qz_Preset>") },
                            { "b", filledBytes (1024, 3) },
                            { "i", programInfo ("x") } };

    ZipLibraryFileReader sibling (makeFile (tmp, tableOfContents ("solvarine", contents), members));
    ASSERT_EQ (sibling.parse(), 0);
    EXPECT_TRUE (sibling.favoriteList.empty());
    // The table carries no count attributes, so both listed entries are taken as records.
    EXPECT_EQ (sibling.programList.size(), 2u); // the count attributes are not what counts
    ASSERT_EQ (sibling.presetInformationList.size(), 1u);
    const auto& info = sibling.presetInformationList[0]->information;
    EXPECT_EQ (info.DataID, "id");
    // "+7" is read as 7, and a NumOfProg element that is absent gives 500.
    EXPECT_EQ (info.Version, 7);
    EXPECT_EQ (info.NumOfProg, 500); // absent element
    EXPECT_TRUE (info.Name.isEmpty());

    // A product text that only contains the expected name is read with favourites, which are then
    // refused; it is not treated as a sibling.
    EXPECT_EQ (parseCode (makeFile (tmp, tableOfContents ("the parvoline qz, updated", contents), members)),
               ReadErrorCode::FailedToReadFavoriteData);

    x40893_data::LibraryData library;
    // parse accepts another sibling product without favourites, but the library reader then
    // reports FavoriteDataMissing.
    EXPECT_EQ (LibraryFileReader (&library).read (makeFile (tmp, tableOfContents ("ostinave", contents), members)),
               ReadErrorCode::FavoriteDataMissing);
}

//==============================================================================
// A table may name one member for many entries (a hand-made file, or a hostile one whose one
// information member is megabytes long): the member is parsed once and its text kept once.
TEST (ZipLibraryFileReader, AMemberNamedByManyEntriesIsParsedOnceAndItsTextShared)
{
    TempFolder tmp;
    // Per the checks below, the archive lists 50 programs that all name one information member,
    // with a 20000-character comment by "Shared".
    const auto archive = fuzz::buildArchive (fuzz::sharedInformationLibrary (50, 20000));
    const auto file = writeFile (tmp / "shared.pvlnqzlib", archive);

    ZipLibraryFileReader reader (file);
    ASSERT_EQ (reader.parse(), ReadErrorCode::NoError);
    EXPECT_EQ (reader.getNumParsedDocuments(), 3); // the table, the favourites, the one information member
    ASSERT_EQ (reader.programList.size(), 50u);

    const auto& first = reader.programList.front()->program.information;
    EXPECT_EQ (first.programmer, "Shared");
    EXPECT_EQ (first.comment.length(), 20000);
    juce::StringArray hashes;
    for (auto& record : reader.programList)
    {
        // Equal character addresses show that every program's comment refers to one shared string
        // buffer rather than a copy.
        EXPECT_EQ (record->program.information.comment.getCharPointer().getAddress(), first.comment.getCharPointer().getAddress());
        hashes.addIfNotAlreadyThere (record->program.hash);
    }
    // All 50 hashes differ, so sharing the text did not make the programs share binaries.
    EXPECT_EQ (hashes.size(), 50); // each program keeps its own bytes

    // Through the library reader the library's programs share the one text as well, and each
    // keeps its own bytes.
    x40893_data::LibraryData library;
    ASSERT_EQ (LibraryFileReader (&library).read (file), ReadErrorCode::NoError);
    EXPECT_EQ (library.programs[49].information.comment.getCharPointer().getAddress(),
               library.programs[0].information.comment.getCharPointer().getAddress());
    // Slot 50 lies past the file's 50 programs and keeps an empty comment.
    EXPECT_EQ (library.programs[50].information.comment, "");
}

TEST (ZipLibraryFileReader, AMemberOneKindTookIsRefusedByAnotherWithoutASecondParse)
{
    TempFolder tmp;
    const auto toc = [] (const juce::String& c) { return tableOfContents ("parvoline qz", c); };
    const auto scale = [] (const juce::String& info) { return "<TuneScaleData><Information>" + info + "</Information><TuneScaleBinary>sb</TuneScaleBinary></TuneScaleData>"; };
    const auto presetInfo = [] (const juce::String& file) { return "<PresetInformation><File>" + file + "</File></PresetInformation>"; };
    const Members programMembers { { "b", filledBytes (1024, 1) }, { "i", programInfo ("x") }, { "sb", filledBytes (384, 0) } };

    // In parses, a member counts once however often it is named. In the first case the scale
    // refuses i, which was already parsed as program information, so the count stays at 2. In the
    // second the table, already parsed, is refused as program information without being parsed
    // again.
    const struct { const char* what; juce::String toc; Members members; int code, parses; } cases[] = {
        { "one information member for a program and a scale", toc (programEntry ("i", "b") + scale ("i")), programMembers,
          ReadErrorCode::FailedToReadTuneScaleInformation, 2 },
        { "the table as a program's information", toc (programEntry ("FileInformation.xml", "b")), programMembers,
          ReadErrorCode::FailedToReadProgramInformation, 1 },
        { "one preset information member listed three times", toc (presetInfo ("pi") + presetInfo ("pi") + presetInfo ("pi")),
          { { "pi", bytesOf ("<qz_Preset><DataID>id</DataID></qz_Preset>") } }, ReadErrorCode::NoError, 2 },
        { "one program listed twice", toc (programEntry ("i", "b") + programEntry ("i", "b")), programMembers, ReadErrorCode::NoError, 2 },
    };

    for (auto& c : cases)
    {
        ZipLibraryFileReader reader (makeFile (tmp, c.toc, c.members));
        EXPECT_EQ (reader.parse(), c.code) << c.what;
        EXPECT_EQ (reader.getNumParsedDocuments(), c.parses) << c.what;
    }
}

// A table may list far more entries than any file kind takes (a library: one set of favourites,
// 500 programs, 6 scales, 6 octaves; a preset: one information member). Records are built only
// for those; the entries past them are still checked, so every file reads as it always did.
TEST (ZipLibraryFileReader, BuildsRecordsOnlyForWhatAFileCanHoldAndChecksTheRest)
{
    TempFolder tmp;
    const auto toc = [] (const juce::String& c) { return tableOfContents ("parvoline qz", c); };
    const auto times = [] (const juce::String& entry, int n)
    {
        juce::String text;
        for (int i = 0; i < n; ++i)
            text << entry;
        return text;
    };
    const auto scale = [] (const juce::String& info, const juce::String& binary)
    { return "<TuneScaleData><Information>" + info + "</Information><TuneScaleBinary>" + binary + "</TuneScaleBinary></TuneScaleData>"; };
    const auto octave = [] (const juce::String& info, const juce::String& binary)
    { return "<TuneOctData><Information>" + info + "</Information><TuneOctBinary>" + binary + "</TuneOctBinary></TuneOctData>"; };
    const auto favorite = [] (const juce::String& file) { return "<FavoriteData><File>" + file + "</File></FavoriteData>"; };
    const auto presetInfo = [] (const juce::String& file) { return "<PresetInformation><File>" + file + "</File></PresetInformation>"; };

    const auto prog = programEntry ("i", "b");
    // One pool of members serves every case: valid ones plus a short binary ("short", "tiny") and
    // members of the wrong kind ("bad", and "pi" or "fav" used in the other's place).
    const Members members { { "fav", ZipLibraryFileWriter::createXmlData (*x40893_data::FavoriteData().createXml()) },
                            { "pi", bytesOf ("<qz_Preset><DataID>id</DataID></qz_Preset>") },
                            { "b", filledBytes (1024, 1) }, { "short", filledBytes (1023, 1) },
                            { "i", programInfo ("x") }, { "i2", programInfo ("y") }, { "bad", bytesOf ("<qz_Favorite/>") },
                            { "sb", filledBytes (384, 0) }, { "si", bytesOf ("<parvolineqz_TuneScaleInformation/>") },
                            { "ob", filledBytes (36, 0) }, { "tiny", filledBytes (35, 0) }, { "oi", bytesOf ("<parvolineqz_TuneOctInformation/>") } };

    // Worked counts: "every kind far beyond" parses the table, fav, pi, i, si and oi once each,
    // giving 6. "a missing binary past 500" stops after the table and i, giving 2, because
    // binaries are not counted.
    const struct { const char* what; juce::String contents; int code, parses; } cases[] = {
        { "one program pair 600 times", favorite ("fav") + times (prog, 600), ReadErrorCode::NoError, 3 },
        { "every kind far beyond", times (favorite ("fav"), 3) + times (presetInfo ("pi"), 3) + times (prog, 520)
                                   + times (scale ("si", "sb"), 9) + times (octave ("oi", "ob"), 9), ReadErrorCode::NoError, 6 },
        { "a new information member past 500", times (prog, 500) + programEntry ("i2", "b"), ReadErrorCode::NoError, 3 },
        { "a missing binary past 500", times (prog, 550) + programEntry ("i", "none"), ReadErrorCode::ProgramDataMissing, 2 },
        { "a short binary past 500", times (prog, 500) + programEntry ("i", "short"), ReadErrorCode::FailedToReadProgramBinary, 2 },
        { "a refused information member past 500", times (prog, 501) + programEntry ("bad", "b"), ReadErrorCode::FailedToReadProgramInformation, 3 },
        { "a program's information past 500 named by a scale", times (prog, 500) + programEntry ("i2", "b") + scale ("i2", "sb"),
          ReadErrorCode::FailedToReadTuneScaleInformation, 3 },
        { "a seventh scale missing", times (scale ("si", "sb"), 6) + scale ("si", "none"), ReadErrorCode::TuneScaleDataMissing, 2 },
        { "a seventh octave short", times (octave ("oi", "ob"), 6) + octave ("oi", "tiny"), ReadErrorCode::FailedToReadTuneOctBinary, 2 },
        { "a seventh octave's information refused", times (octave ("oi", "ob"), 6) + octave ("si", "ob"),
          ReadErrorCode::FailedToReadTuneOctInformation, 3 },
        { "a second favourite missing", favorite ("fav") + favorite ("none") + prog, ReadErrorCode::FavoriteDataMissing, 2 },
        { "a second favourite refused", favorite ("fav") + favorite ("pi"), ReadErrorCode::FailedToReadFavoriteData, 3 },
        { "a second preset information missing", presetInfo ("pi") + presetInfo ("none"), ReadErrorCode::FavoriteDataMissing, 2 },
        { "a second preset information refused", presetInfo ("pi") + presetInfo ("fav"), ReadErrorCode::FailedToReadPresetInformation, 3 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ZipLibraryFileReader reader (makeFile (tmp, toc (c.contents), members));
        EXPECT_EQ (reader.parse(), c.code);
        EXPECT_EQ (reader.getNumParsedDocuments(), c.parses);
        EXPECT_LE (reader.favoriteList.size(), 1u);
        EXPECT_LE (reader.presetInformationList.size(), 1u);
        // Whatever the table lists, the record lists never exceed what a file can hold: one
        // favourites set, one preset information, 500 programs, 6 scales and 6 octaves.
        EXPECT_LE (reader.programList.size(), 500u);
        EXPECT_LE (reader.tuneScaleList.size(), 6u);
        EXPECT_LE (reader.tuneOctList.size(), 6u);
    }

    // What the readers take is what they took when every entry had its record.
    const auto file = makeFile (tmp, toc (favorite ("fav") + times (programEntry ("i2", "b"), 500) + times (prog, 100)), members);
    ZipLibraryFileReader reader (file);
    ASSERT_EQ (reader.parse(), ReadErrorCode::NoError);
    EXPECT_EQ (reader.programList.size(), 500u);
    x40893_data::LibraryData library;
    ASSERT_EQ (LibraryFileReader (&library).read (file), ReadErrorCode::NoError);
    EXPECT_EQ (library.programs[499].information.programmer, "y");
}
