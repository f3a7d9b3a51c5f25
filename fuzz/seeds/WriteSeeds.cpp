// Writes the seed corpora of the fuzz targets from the project's own writers, one folder per
// target below the given folder. Seeds larger than 64 KB (a whole library or preset, a whole
// all-data file) are written only with --large; the committed corpora are made without it.
//
// usage: qz_fuzz_seeds CORPUS_FOLDER [--large]
#include "FuzzSupport.h"

#include "base/CQRVClipboard.h"
#include "base/PreferencesData.h"
#include "data/chunks/ChunkXml.h"
#include "data/chunks/SerializedDataHeaderWriter.h"
#include "data/DataCenter.h"
#include "data/LibraryData.h"
#include "data/PresetData.h"
#include "data/tuning/TuningGlobals.h"
#include "files/LibraryFileWriter.h"
#include "files/zip/MemoryBasedZipUncompressor.h"
#include "files/scala/OctScalaFileWriter.h"
#include "files/presets/PresetFileManager.h"
#include "files/presets/PresetFileWriter.h"
#include "files/ProgramFileWriter.h"
#include "files/scala/ScaleScalaFileWriter.h"
#include "files/scala/TextScalaFileWriter.h"
#include "files/TuneOctFileWriter.h"
#include "files/TuneScaleFileWriter.h"
#include "files/alldata/VoicingEditorLibraryDataImporter.h"
#include "files/zip/ZipLibraryFileWriter.h"
#include "midi/protocol/SysExMessageBuilder.h"
#include "platform/MidiSocketBackend.h"

#include <cmath>
#include <cstdlib>

namespace
{
using Bytes = std::vector<juce::uint8>;
using Builder = x40893_midi::SysExMessageBuilder;

// Seeds larger than this many bytes (65536) are dropped by put unless --large was given, so a seed
// of exactly 65536 bytes is still written.
constexpr size_t smallLimit = 64 * 1024;
// Every message builder is given this family code. Each reply seed also begins with it as two
// bytes, low byte first, which is how the reply analysis harness reads it back with data[0] |
// data[1] << 8.
constexpr int family = 0x151;

// Set once in main before any writer runs. root is the corpus folder, large holds the --large
// flag, and work is a scratch folder for the files the writers produce before they become seeds.
juce::File root;
bool large = false;
juce::File work;

// Writes one seed to root/target/name, creating the target's folder on first use and replacing any
// earlier seed of that name. An oversized seed is skipped without any message, so a missing
// whole-library seed only means --large was not given.
void put (const char* target, const juce::String& name, const void* data, size_t size)
{
    if (size > smallLimit && ! large)
        return;
    auto folder = root.getChildFile (target);
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data, size);
}

// These overloads all pass through the size check above. The string form writes the text's UTF-8
// bytes without a terminating zero.
void put (const char* target, const juce::String& name, const juce::MemoryBlock& block) { put (target, name, block.getData(), block.getSize()); }
void put (const char* target, const juce::String& name, const Bytes& bytes) { put (target, name, bytes.data(), bytes.size()); }
void put (const char* target, const juce::String& name, const juce::String& text) { put (target, name, text.toRawUTF8(), text.getNumBytesAsUTF8()); }

// The raw bytes of a written file, used where a harness takes the file as it is on disk rather
// than as its members.
juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

// An archive's members in directory order, as the archive-based harnesses take them.
juce::MemoryBlock membersOf (const juce::File& archive)
{
    // Reads back the archive the project's own writer just made. Any message from uncompressAll
    // stops the program with status 1, so no seed is ever taken from an archive that did not read
    // back.
    MemoryBasedZipUncompressor zip (archive);
    if (zip.uncompressAll().isNotEmpty())
    {
        std::fprintf (stderr, "cannot read back %s\n", archive.getFullPathName().toRawUTF8());
        std::exit (1);
    }
    // Members keep the archive's directory order. A name without entry data is kept with an empty
    // block, so the list still has one member per entry.
    fuzz::Members members;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& name = zip.getEntry (i).name;
        auto it = zip.findEntryData (name);
        members.emplace_back (name, it == zip.endOfEntryData() ? juce::MemoryBlock() : it->second);
    }
    // Joined into the single buffer of fuzz::joinMembers, which is the form the archive-based
    // harnesses take their input in.
    return fuzz::joinMembers (members);
}

// A program whose contents depend only on the number. juce::Random seeded with it fills the binary
// the same way on every run, each byte below 128, so the corpus can be rebuilt identically.
// updateHash runs only after every field has been set.
x40893_data::ProgramData makeProgram (int number)
{
    x40893_data::ProgramData program;
    juce::Random random (number);
    for (auto& b : program.binary)
        b = (juce::uint8) random.nextInt (128);
    program.setProgramName ("Seed " + juce::String (number));
    program.information.programmer = "Fuzz";
    program.information.comment = "Seed program " + juce::String (number);
    program.updateHash();
    return program;
}

// Library-format archives: program, tunings, a small library and preset, and the whole ones.
void writeLibraryArchives()
{
    // Each archive seeds two targets: its member list for the reader's harness and the zip file
    // itself for the zip reader.
    const auto program = makeProgram (1);
    auto file = work.getChildFile ("program.pvlnqzprog");
    x40893_file::ProgramFileWriter (&program).write (file);
    put ("program_file", "program", membersOf (file));
    put ("zip_reader", "program.zip", contentsOf (file));

    // The scale stays default. The octave gets twelve values 0, 5, …, 55 at every third byte
    // starting at index 1 (indices 1, 4, …, 34), and updateHash follows that edit.
    x40893_data::TuneScaleData scale;
    x40893_data::TuneOctData octave;
    for (int i = 0; i < 12; ++i)
        octave.binary[i * 3 + 1] = (juce::uint8) (i * 5);
    octave.updateHash();
    file = work.getChildFile ("scale.pvlnqzscl");
    x40893_file::TuneScaleFileWriter (&scale).write (file);
    put ("tuning_file", "scale", membersOf (file));
    put ("zip_reader", "scale.zip", contentsOf (file));
    file = work.getChildFile ("octave.pvlnqzoct");
    x40893_file::TuneOctFileWriter (&octave).write (file);
    put ("tuning_file", "octave", membersOf (file));

    {
        // A small library with a favourites member, two programs and one tuning of each kind. The
        // same members seed both the library and the tuning harnesses.
        x40893_data::FavoriteData favorites;
        x40893_file::ZipLibraryFileWriter writer;
        writer.addFavoriteMember (x40893_file::ZipLibraryFileWriter::favoriteDataName, *favorites.createXml());
        writer.addProgram (makeProgram (2));
        writer.addProgram (makeProgram (3));
        writer.addTuneScale (scale);
        writer.addTuneOct (octave);
        file = work.getChildFile ("small.pvlnqzlib");
        writer.writeLibraryFile (file);
        put ("library_file", "small-library", membersOf (file));
        put ("tuning_file", "small-library", membersOf (file));
    }

    // A table that names one information member for every program.
    put ("library_file", "shared-information", fuzz::joinMembers (fuzz::sharedInformationLibrary (24, 3000)));

    // These preset fields serve the small preset, whose NumOfProg of 2 matches the two programs
    // added, and the whole preset below, where NumOfProg is raised to 500.
    x40893_data::PresetInformation information;
    information.DataID = "seed-preset";
    information.Name = "Seed";
    information.Author = "Fuzz";
    information.Version = 3;
    information.NumOfProg = 2;
    information.Date = "2026-12-10";
    information.Prefix = "SD";
    information.Copyright = "none";
    {
        x40893_file::ZipLibraryFileWriter writer;
        writer.addPresetInformationMember (x40893_file::ZipLibraryFileWriter::presetInformationName,
                                           *x40893_file::PresetFileWriter::createPresetInformationXml (information));
        writer.addProgram (makeProgram (4));
        writer.addProgram (makeProgram (5));
        file = work.getChildFile ("small.pvlnqzpreset");
        writer.writeLibraryFile (file);
        put ("preset_file", "small-preset", membersOf (file));
    }

    // Only with --large: a full library of 500 programs and a preset carrying all of them. Both
    // exceed smallLimit, and 500 is also the highest program count the preset harness accepts from
    // a successful read.
    if (large)
    {
        x40893_data::LibraryData library;
        // Programs are numbered 0 to 499 by their own index, so each slot gets its own
        // reproducible content.
        for (int i = 0; i < 500; ++i)
            library.programs[(size_t) i] = makeProgram (i);
        file = work.getChildFile ("whole.pvlnqzlib");
        x40893_file::LibraryFileWriter (&library).write (file);
        put ("library_file", "whole-library", membersOf (file));
        put ("zip_reader", "whole-library.zip", contentsOf (file));

        x40893_data::PresetData preset;
        preset.information = information;
        preset.information.NumOfProg = 500;
        preset.programs = library.programs;
        file = work.getChildFile ("whole.pvlnqzpreset");
        x40893_file::PresetFileWriter (&preset).write (file);
        put ("preset_file", "whole-preset", membersOf (file));
    }
}

// Archives that cannot be, of the shapes fuzzing found (the reader refuses each at little cost).
void writeRefusedArchives()
{
    // The file-information table as the writer produces it, so the first refused archive carries a
    // real table member rather than a made-up one.
    const auto table = x40893_file::ZipLibraryFileWriter::createXmlData (*x40893_file::ZipLibraryFileWriter().createFileInformationXml (true));
    put ("zip_reader", "records-past-the-end.zip", fuzz::recordsPastTheEnd ({ { x40893_file::ZipLibraryFileWriter::fileInformationName, table } }, 200));
    put ("zip_reader", "records-sharing-one-stream.zip", fuzz::recordsSharingOneStream (8, 1 << 20));
    // The declared size is taken from the reader's own maxMemberSize, so this seed follows that
    // limit if it changes.
    put ("zip_reader", "member-declaring-what-it-does-not-hold.zip",
         fuzz::memberDeclaringWhatItDoesNotHold ((juce::uint32) MemoryBasedZipUncompressor::maxMemberSize));
    put ("zip_reader", "end-record-counting-its-comment.zip", fuzz::endRecordCountingItsComment());
}

// User-unit packages: a top folder, the manifest and a payload starting with the module's magic.
void writeUnitPackages()
{
    // module names the unit type, and magic holds the four bytes the payload starts with. extra is
    // appended inside the manifest's header object after the name. It starts with a comma when
    // present, so an empty extra still leaves valid JSON.
    struct Kind { const char* module; const char* magic; const char* extra; };
    const Kind kinds[] = {
        { "osc", "UOSC", ", \"num_param\": 2, \"params\": [[\"Shape\", 0, 100, \"%\"], [\"Drive\", -100, 100, \"\"]]" },
        { "modfx", "UMOD", "" },
        { "delfx", "UDEL", ", \"num_param\": 1, \"params\": [[\"Time\", 0, 100, \"%\"]]" },
        { "revfx", "UREV", "" },
    };

    for (auto& kind : kinds)
    {
        const juce::String manifest = juce::String ("{\n  \"header\": {\n    \"platform\": \"parvoline-qz\",\n    \"module\": \"") + kind.module
                                      + "\",\n    \"api\": \"1.1-0\",\n    \"dev_id\": 305419896,\n    \"prg_id\": 7,\n"
                                        "    \"version\": \"1.0-2\",\n    \"name\": \"Seed " + kind.module + "\"" + kind.extra + "\n  }\n}\n";
        // A 96-byte payload. Its first four bytes are the magic, and each later byte holds its own
        // index, which stays below 128 at this size, so the mask changes nothing.
        juce::MemoryBlock payload (96, true);
        for (size_t i = 0; i < payload.getSize(); ++i)
            payload[i] = (char) (i < 4 ? kind.magic[i] : (char) (i & 0x7f));

        // The top folder is listed as a member with an empty body, placed before the files inside
        // it, as the package layout above describes.
        const fuzz::Members members { { "unit/", {} },
                                      { "unit/manifest.json", { manifest.toRawUTF8(), manifest.getNumBytesAsUTF8() } },
                                      { "unit/payload.bin", payload } };
        put ("unit_package", kind.module, fuzz::joinMembers (members));
        // Only the oscillator package is also built as a real zip, so the zip reader's corpus gets
        // exactly one unit archive.
        if (juce::String (kind.module) == "osc")
            put ("zip_reader", "unit.zip", fuzz::buildArchive (members));
    }
}

// Scala scale and keyboard-map texts as the export writes them.
juce::String mapText (int size, float offsetCents)
{
    // n is the whole-semitone part of the offset, truncated toward zero. The reference note moves
    // down by n, and the frequency carries only the remaining fraction. For an offset of 250
    // cents: n = 2, the reference note is 67, and the frequency is 440 × 2^(0.5/12), about 452.89
    // Hz.
    const auto n = (int) (offsetCents / 100.0f);
    const auto frequency = 440.0f * std::pow (2.0f, (offsetCents / 100.0f - (float) n) / 12.0f);
    // Each value follows its comment line, and every line ends in CRLF. The map is linear: its
    // size equals the formal octave degree, and the retuned range covers notes 0 to 127 with
    // middle note 60.
    juce::String text = "! Export parvoline qz Rezudadid File\r\n! Size of map:\r\n" + juce::String (size) + "\r\n"
                        "! First MIDI note number to retune:\r\n0\r\n! Last MIDI note number to retune:\r\n127\r\n"
                        "! Middle note where scale degree 0 is mapped to:\r\n60\r\n"
                        "! Reference note for which frequency is given:\r\n " + juce::String (69 - n) + "\r\n"
                        "! Frequency to tune the above note to (floating point e,g 440.0):\r\n "
                        + juce::String (frequency, 6) + "\r\n"
                        "! Scale degree to consider as formal octave:\r\n" + juce::String (size) + "\r\n! Mapping.\r\n";
    // One mapping line per degree, so key offset d maps to degree d.
    for (int degree = 0; degree < size; ++degree)
        text << " " << degree << "\r\n";
    return text;
}

void writeScalaTexts()
{
    // The library's first octave tuning is filled before the exports, with values 0, 9, …, 99 at
    // every third byte from index 1.
    auto& library = Singleton<x40893_data::DataCenter>::getInstance()->library;
    for (int i = 0; i < 12; ++i)
        library.tuneOcts[0].binary[i * 3 + 1] = (juce::uint8) (i * 9);

    const juce::String separator ("\n--qz-kbm--\n");

    // The global slot is set before each export, just as the import harness sets it from its first
    // byte.
    currentTuningSlot = 6;
    auto file = work.getChildFile ("scale.scl");
    x40893_file::ScaleScalaFileWriter (nullptr).write (file);
    const auto scale = contentsOf (file);
    // The scale's map has 128 entries, one per MIDI key, and the octave's map has 12.
    const auto scaleMap = mapText (128, x40893_file::scaleExportOffsetCents);

    currentTuningSlot = 0;
    file = work.getChildFile ("octave.scl");
    x40893_file::OctScalaFileWriter (nullptr).write (file);
    const auto octave = contentsOf (file);
    const auto octaveMap = mapText (12, x40893_file::octaveExportOffsetCents);

    // Builds a scala_import seed in that harness's layout: one slot byte, then the scale text,
    // then, only when a map is given, the separator the harness splits on followed by the map
    // text. The literal must stay identical to the harness's mapSeparator, or the map would be
    // read as part of the scale.
    auto withSlot = [] (int slot, const juce::MemoryBlock& text, const juce::String& map)
    {
        juce::MemoryOutputStream out;
        out.writeByte ((char) slot);
        out.write (text.getData(), text.getSize());
        if (map.isNotEmpty())
            out << "\n--qz-kbm--\n" << map;
        return out.getMemoryBlock();
    };

    // A hand-written scale of five degrees that mixes ratios with a cents value, unlike the
    // exported texts.
    const char* ratios = "! r.scl\n!\nJust\n 5\n!\n 9/8\n 5/4\n 3/2\n 1200.0\n 2\n";
    // Slots 6 and 7 get the scale text and slots 0 and 3 the octave text, so both slot ranges are
    // seeded with and without a map.
    put ("scala_import", "scale", withSlot (6, scale, {}));
    put ("scala_import", "scale-with-map", withSlot (7, scale, scaleMap));
    put ("scala_import", "octave", withSlot (0, octave, {}));
    put ("scala_import", "octave-with-map", withSlot (3, octave, octaveMap));
    put ("scala_import", "ratios", withSlot (1, juce::MemoryBlock (ratios, std::strlen (ratios)), {}));

    // The scale's map goes through the text writer as a map file. The octave's map goes in as
    // plain text. The sparse map adds an x (an unmapped key in the keyboard-map format), a blank
    // line and a trailing comment among its entries.
    x40893_file::TextScalaFileWriter writer;
    writer.addMapEntry ("map", { scaleMap.toRawUTF8(), scaleMap.getNumBytesAsUTF8() });
    file = work.getChildFile ("scale.kbm");
    writer.writeMapFile (file);
    put ("keyboard_map", "scale", contentsOf (file));
    put ("keyboard_map", "octave", octaveMap);
    put ("keyboard_map", "sparse", "! sparse\n5\n10\n100\n60\n69\n440.0\n7\n0\nx\n2\n\n3 ! three\n4\n");
}

// The older editor's all-data file: its chunk headers have the layout of the chunk stream's,
// so the stream's header writer makes them. The whole file only with --large; small ones put
// the global section first, so that it is reached without 500 programs.
juce::MemoryBlock allDataHeader (const char* tag, juce::int32 dataSize, juce::int32 count)
{
    // Writes a single header through the chunk stream's header writer and returns only those
    // bytes. Callers append the body, whose length must agree with dataSize.
    juce::MemoryOutputStream out;
    data::SerializedDataHeaderWriter header (out);
    header.tag = tag;
    header.dataSize = dataSize;
    header.count = count;
    header.write();
    return out.getMemoryBlock();
}

void writeAllData()
{
    using Importer = x40893_file::VoicingEditorLibraryDataImporter;
    // The global section is zero-filled except for sixteen two-byte fields at favoritesOffset,
    // each holding i * 31 low byte first. For example, field 9 holds 279, written as 0x17 then
    // 0x01.
    juce::MemoryBlock global (Importer::globalSize, true);
    for (int i = 0; i < 16; ++i)
    {
        auto* field = static_cast<juce::uint8*> (global.getData()) + Importer::favoritesOffset + 2 * i;
        field[0] = (juce::uint8) ((i * 31) & 0xff);
        field[1] = (juce::uint8) ((i * 31) >> 8);
    }

    // A program chunk declares 1168 bytes: the program's binary, then 1168 - 1024 = 144 bytes of
    // text fields that stay zero except for "Fuzz" at offset 32 and "A comment" at offset 56.
    auto program = [] (int k)
    {
        juce::MemoryOutputStream chunk;
        chunk << allDataHeader (Importer::programChunkTag, 1168, 1);
        const auto p = makeProgram (k);
        chunk.write (p.binary, sizeof (p.binary));
        juce::MemoryBlock texts (1168 - 1024, true);
        std::memcpy (static_cast<char*> (texts.getData()) + 32, "Fuzz", 4);
        std::memcpy (static_cast<char*> (texts.getData()) + 56, "A comment", 9);
        chunk << texts;
        return chunk.getMemoryBlock();
    };

    // The top header counts three sections: programs, global, and one with a tag the importer does
    // not name, carrying the four bytes "abcd". The program section always declares 500, whatever
    // number of chunks its body holds.
    auto file = [&] (int programs, bool globalFirst)
    {
        juce::MemoryOutputStream section;
        for (int k = 0; k < programs; ++k)
            section << program (k);
        juce::MemoryOutputStream out;
        const auto programSection = allDataHeader (Importer::programSectionTag, (juce::int32) section.getDataSize(), 500);
        const auto globalSection = allDataHeader (Importer::globalSectionTag, Importer::globalSize, 1);
        const auto other = allDataHeader ("40893Oth", 4, 1);
        out << allDataHeader (Importer::allDataTag, 0, 3);
        if (globalFirst)
            out << globalSection << global << other << juce::MemoryBlock ("abcd", 4) << programSection << section.getMemoryBlock();
        else
            out << programSection << section.getMemoryBlock() << globalSection << global << other << juce::MemoryBlock ("abcd", 4);
        return out.getMemoryBlock();
    };

    // The seeds with two and three programs stay under smallLimit, which is why the small files
    // use so few chunks. The whole file with 500 chunks is dropped by put unless --large.
    put ("all_data_import", "global-first", file (2, true));
    put ("all_data_import", "programs-first", file (3, false));
    put ("all_data_import", "whole", file (500, false));
}

// The catalogue and the preferences file as the application writes them.
void writeSettings()
{
    ::setenv ("XDG_CONFIG_HOME", work.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    {
        // XDG_CONFIG_HOME, set just above, points at the work folder, so these files stay out of
        // the user's own configuration. The saved preferences are the start-up defaults plus one
        // MIDI input port.
        x40893_preferences::PreferencesData preferences;
        preferences.writeStartupDefaults();
        preferences.setString ("MidiInPort", "Socket MIDI - Socket MIDI");
        preferences.save();
        put ("preferences", "startup", contentsOf (x40893_preferences::PreferencesData::getPreferencesFile()));
        // The same preferences file also seeds the guarded XML parser.
        put ("guarded_xml", "preferences.xml", contentsOf (x40893_preferences::PreferencesData::getPreferencesFile()));
    }

    {
        // Two presets are installed through the manager so that its catalogue file is written with
        // installs in it.
        x40893_file::PresetFileManager manager;
        for (int i = 0; i < 2; ++i)
        {
            x40893_data::PresetData preset;
            preset.information.DataID = "seed-" + juce::String (i);
            preset.information.Name = "Seed " + juce::String (i);
            const auto presetFile = work.getChildFile ("install" + juce::String (i) + ".pvlnqzpreset");
            x40893_file::PresetFileWriter (&preset).write (presetFile);
            manager.installPresetFile (presetFile);
        }
        auto catalogue = contentsOf (x40893_file::PresetFileManager::getCatalogueFile());
        put ("preset_catalogue", "two-presets", catalogue);
        catalogue.append ("\x01", 1); // an odd last byte: the harness installs another
        put ("preset_catalogue", "two-presets-install", catalogue);
        // This is read from disk again, so the guarded XML seed lacks the extra byte appended to
        // the in-memory copy.
        put ("guarded_xml", "catalogue.xml", contentsOf (x40893_file::PresetFileManager::getCatalogueFile()));
    }

    const auto program = makeProgram (9);
    // The information text contains an ampersand and angle brackets, so the section bytes carry
    // escaped characters for the parser to undo.
    put ("guarded_xml", "information-section", data::xmlToSectionBytes (*data::createInformationXml ("parvolineqz_ProgramInformation", "Fuzz", "comment & <text>")));
    x40893_file::ZipLibraryFileWriter writer;
    writer.addProgram (program);
    put ("guarded_xml", "table.xml", x40893_file::ZipLibraryFileWriter::createXmlData (*writer.createFileInformationXml (true)));
}

// The clipboard's content: a program's chunk stream in the clipboard's container.
void writeClipboard()
{
    // Each seed is a program's serialized stream wrapped in the clipboard's container, the form
    // the clipboard harness unwraps.
    for (int k : { 1, 2 })
    {
        const auto program = makeProgram (k);
        put ("program_clipboard", "program-" + juce::String (k), CQRVClipboard::wrapContent (program.serialize().getMemoryBlock()));
    }
}

// MIDI: messages from the message builder, as a stream, as single replies and as socket frames.
void writeMidi()
{
    // Fixed-seed contents. Program and global bytes range over 0 to 255, while scale and octave
    // bytes stay below 128.
    juce::uint8 program[Builder::programSize];
    juce::uint8 scale[Builder::scaleSize];
    juce::uint8 octave[Builder::octaveSize];
    juce::uint8 global[Builder::globalDataSize];
    juce::Random random (5);
    for (auto& b : program) b = (juce::uint8) random.nextInt (256);
    for (auto& b : scale) b = (juce::uint8) random.nextInt (128);
    for (auto& b : octave) b = (juce::uint8) random.nextInt (128);
    for (auto& b : global) b = (juce::uint8) random.nextInt (256);

    // A zero-filled record starting with bytes 1 and 2. Only its first 64 bytes go to the unit
    // dump builder.
    juce::MemoryBlock unitRecord (1300, true);
    std::memcpy (unitRecord.getData(), "\x01\x02", 2);

    // Each builder message also becomes a reply seed. The order matters further down, where
    // messages[0] and messages[3] are taken by index as the identity inquiry and the scale dump.
    const std::vector<std::pair<const char*, Bytes>> messages {
        { "identity-inquiry", Builder::identityInquiry() },
        { "program-dump", Builder::makeProgramDump (0, family, 17, program) },
        { "current-program-dump", Builder::makeCurrentProgramDump (0, family, program) },
        { "scale-dump", Builder::makeScaleDump (0, family, 2, scale) },
        { "octave-dump", Builder::makeOctaveDump (0, family, 3, octave) },
        { "global-dump", Builder::makeGlobalDataDump (0, family, global) },
        { "unit-dump", Builder::makeUnitDataDump (0, family, 1, 2, reinterpret_cast<const juce::uint8*> (unitRecord.getData()), 64) },
        { "program-request", Builder::makeProgramRequest (0, family, 5) },
        { "unit-slot-status-request", Builder::makeUnitSlotStatusRequest (0, family, 4, 1) },
        { "unit-slot-swap", Builder::makeUnitSlotSwap (0, family, 1, 0, 3) },
    };

    // Replies the instrument sends that the librarian never builds.
    Bytes identityReply { 0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, 0x51, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7 };
    // These replies reuse the builder's header with the acknowledge or unit-slot-status code and
    // are closed with F7. The status reply's forty body bytes count up from 0.
    Bytes acknowledge = Builder::header (0, family, Builder::acknowledge);
    acknowledge.push_back (0xF7);
    Bytes unitStatus = Builder::header (0, family, Builder::unitSlotStatus);
    for (int i = 0; i < 40; ++i)
        unitStatus.push_back ((juce::uint8) (i & 0x7f));
    unitStatus.push_back (0xF7);

    // Each reply seed is the family code, low byte first, followed by the message, matching the
    // layout reply_analysis reads.
    for (auto& [name, message] : messages)
    {
        Bytes reply { (juce::uint8) (family & 0xff), (juce::uint8) (family >> 8) };
        reply.insert (reply.end(), message.begin(), message.end());
        put ("reply_analysis", name, reply);
    }
    for (auto& [name, message] : { std::pair<const char*, Bytes> { "identity-reply", identityReply },
                                   { "acknowledge", acknowledge }, { "unit-slot-status", unitStatus } })
    {
        Bytes reply { (juce::uint8) (family & 0xff), (juce::uint8) (family >> 8) };
        reply.insert (reply.end(), message.begin(), message.end());
        put ("reply_analysis", name, reply);
    }

    // A stream: dumps with running-status notes, a real-time byte inside a dump, a cut message.
    Bytes stream { 7 };
    // A note run using running status (a second note-on pair after a single 90 status), then a
    // note-off, a control change, a program change and the real-time bytes F8 and FE.
    const Bytes notes { 0x90, 0x3C, 0x64, 0x3E, 0x64, 0x80, 0x3C, 0x00, 0xB0, 0x07, 0x7F, 0xC0, 0x05, 0xF8, 0xFE };
    stream.insert (stream.end(), notes.begin(), notes.end());
    auto dump = Builder::makeOctaveDump (0, family, 3, octave);
    // An F8 clock byte is inserted ten bytes into the octave dump, so it arrives in the middle of
    // an exclusive message.
    dump.insert (dump.begin() + 10, 0xF8);
    stream.insert (stream.end(), dump.begin(), dump.end());
    stream.insert (stream.end(), identityReply.begin(), identityReply.end());
    const auto cut = Builder::makeScaleDump (0, family, 2, scale);
    // Only the first 50 bytes of the scale dump, so this exclusive message never gets its F7
    // before the next note run begins.
    stream.insert (stream.end(), cut.begin(), cut.begin() + 50);
    stream.insert (stream.end(), notes.begin(), notes.end());
    put ("midi_parser", "mixed", stream);
    Bytes programStream { 31 };
    const auto programDump = Builder::makeProgramDump (0, family, 17, program);
    programStream.insert (programStream.end(), programDump.begin(), programDump.end());
    put ("midi_parser", "program-dump", programStream);

    Bytes frames { 3 };
    // Frames for the identity inquiry, the scale dump, the identity reply and the acknowledge,
    // each made by the socket backend's own framing.
    for (const Bytes* message : { &messages[0].second, &messages[3].second, (const Bytes*) &identityReply, (const Bytes*) &acknowledge })
    {
        const auto frame = platform::MidiSocketBackend::makeFrame (message->data(), message->size());
        frames.insert (frames.end(), frame.begin(), frame.end());
    }
    frames.insert (frames.end(), { 0, 0, 0, 0 });   // an empty frame
    put ("socket_framing", "frames", frames);
    Bytes longFrame { 11, 0x10, 0x10, 0x00, 0x00 }; // past the harness's limit
    // After the header come 0x1010 (4112) bytes of 0x42, then a well-formed frame, so a valid
    // frame follows the oversize one.
    longFrame.resize (longFrame.size() + 0x1010, 0x42);
    const auto tail = platform::MidiSocketBackend::makeFrame (acknowledge.data(), acknowledge.size());
    longFrame.insert (longFrame.end(), tail.begin(), tail.end());
    put ("socket_framing", "long-frame", longFrame);
}
} // namespace

int main (int argc, char** argv)
{
    // Exit status 2 when no corpus folder is given.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s CORPUS_FOLDER [--large]\n", argv[0]);
        return 2;
    }
    // A relative corpus folder is resolved against the current directory. --large counts only as
    // the second argument exactly, and anything else leaves it off.
    root = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    large = argc > 2 && juce::String (argv[2]) == "--large";
    work = fuzz::scratchFolder().getChildFile ("seeds");
    work.createDirectory();

    // Order matters for shared state. writeScalaTexts changes the shared library and
    // currentTuningSlot, and writeSettings sets XDG_CONFIG_HOME, which stays set for the writers
    // after it.
    writeLibraryArchives();
    writeRefusedArchives();
    writeUnitPackages();
    writeScalaTexts();
    writeAllData();
    writeSettings();
    writeMidi();
    writeClipboard();

    // Deletes every object registered with juce::DeletedAtShutdown before exit.
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
