/*
 * Tests a library of 500 programs, two favourite banks, six scale tunings and six octave tunings,
 * each kind with a spare that out-of-range indices reach. makeEditedLibrary changes every element,
 * so initialise, copyFrom, the copy constructor and the stream round trip can each be seen to
 * reset or carry each part. captureStdout records the error lines the getters print. The stream
 * tests build section streams by hand to reach each deserializer result code. They expect an
 * unreadable stream or a refused main tag to leave the library untouched, while any stream that
 * passes the main tag starts from the initial contents.
 */
#include <gtest/gtest.h>

#include "data/LibraryData.h"
#include "data/chunks/LibraryDataDeserializer.h"
#include "data/chunks/SerializedSectionDataReader.h"
#include "data/chunks/SerializedSectionDataWriter.h"

using x40893_data::LibraryData;
using x40893_data::LibraryDataDeserializer;

namespace
{
// A library where every element differs from the initial contents.
std::unique_ptr<LibraryData> makeEditedLibrary()
{
    auto lib = std::make_unique<LibraryData>();
    for (int i = 0; i < LibraryData::numPrograms; ++i)
    {
        auto& p = lib->programs[(size_t) i];
        p.setProgramName ("Prog " + juce::String (i));
        p.information.programmer = "programmer " + juce::String (i);
        p.information.comment = "comment " + juce::String (i);
    }
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 8; ++i)
            lib->favorites.programNumbers[b][i] = 499 - (b * 8 + i);
    for (int s = 0; s < 6; ++s)
    {
        // Scale and octave s each move note s and get their own text, so no two tunings match and
        // none matches its initial form.
        lib->tuneScales[(size_t) s].setNote (s, TuningNote::fromScaleSemitones ((float) s + 0.5f));
        lib->tuneScales[(size_t) s].information.programmer = "scale " + juce::String (s);
        lib->tuneOcts[(size_t) s].setNote (s, TuningNote::fromOctaveSemitones (-0.25f - (float) s));
        lib->tuneOcts[(size_t) s].information.comment = "octave " + juce::String (s);
    }
    // The spares are edited too, so initialise and copyFrom can be seen to keep or reset them.
    lib->spareProgram.setProgramName ("spare");
    lib->spareTuneScale.setNote (0, TuningNote::fromScaleSemitones (9.0f));
    lib->spareTuneOct.setNote (0, TuningNote::fromOctaveSemitones (9.0f));
    return lib;
}

// Wraps gtest's stdout capture so a lambda's printed error line can be compared as a string.
std::string captureStdout (std::function<void()> f)
{
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
}
} // namespace

TEST (LibraryData, NewLibraryHasInitialContents)
{
    auto lib = std::make_unique<LibraryData>();
    EXPECT_EQ (lib->programs[0].getProgramName(), "Init Program");
    // The hash strings are compared as fixed values; the same program hash is expected again after
    // initialise resets program 7.
    EXPECT_EQ (lib->programs[499].hash, "dc7a98c71322897e523d9c42d4f6d48f");
    // Favourite places default to bank*8 + place, so [1][7] holds 15.
    EXPECT_EQ (lib->favorites.programNumbers[1][7], 15);
    for (const auto& s : lib->tuneScales)
        EXPECT_EQ (s.hash, "69fd76b1343d173d1c5baeccc8c5e50d");
    for (const auto& o : lib->tuneOcts)
        EXPECT_EQ (o.hash, "2f3333527d6f302605fb8e45868a84b2");
}

TEST (LibraryData, BadIndicesReachSparesWithTheirLine)
{
    auto lib = std::make_unique<LibraryData>();
    // Each getter's result is returned as void* so references of different types share one table;
    // a valid index expects no printed line.
    struct Case { std::function<void*()> get; void* expected; const char* line; };
    const Case cases[] = {
        { [&] { return (void*) &lib->getProgram (0); }, &lib->programs[0], "" },
        { [&] { return (void*) &lib->getProgram (499); }, &lib->programs[499], "" },
        { [&] { return (void*) &lib->getProgram (500); }, &lib->spareProgram, "Program Number Error: 500\n" },
        { [&] { return (void*) &lib->getProgram (-1); }, &lib->spareProgram, "Program Number Error: -1\n" },
        { [&] { return (void*) &lib->getTuneScale (5); }, &lib->tuneScales[5], "" },
        { [&] { return (void*) &lib->getTuneScale (6); }, &lib->spareTuneScale, "Tune Scale Number Error: 6\n" },
        { [&] { return (void*) &lib->getTuneOct (-2); }, &lib->spareTuneOct, "Tune Oct Number Error: -2\n" },
        { [&] { return (void*) &lib->getTuneOct (6); }, &lib->spareTuneOct, "Tune Oct Number Error: 6\n" },
    };
    for (const auto& c : cases)
    {
        void* got = nullptr;
        EXPECT_EQ (captureStdout ([&] { got = c.get(); }), c.line);
        EXPECT_EQ (got, c.expected) << c.line;
    }
}

TEST (LibraryData, InitialiseResetsDataButKeepsTextsAndSpares)
{
    auto lib = makeEditedLibrary();
    // initialise resets program data, names, favourites and tuning data, but keeps the information
    // texts and leaves all three spares as edited.
    lib->initialise();

    EXPECT_EQ (lib->programs[7].getProgramName(), "Init Program");
    EXPECT_EQ (lib->programs[7].hash, "dc7a98c71322897e523d9c42d4f6d48f");
    EXPECT_EQ (lib->programs[7].information.comment, "comment 7");
    EXPECT_EQ (lib->favorites, x40893_data::FavoriteData());
    EXPECT_EQ (lib->tuneScales[3].hash, x40893_data::TuneScaleData().hash);
    EXPECT_EQ (lib->tuneScales[3].information.programmer, "scale 3");
    EXPECT_EQ (lib->tuneOcts[3].hash, x40893_data::TuneOctData().hash);

    EXPECT_EQ (lib->spareProgram.getProgramName(), "spare       ");
    EXPECT_NE (lib->spareTuneScale.hash, x40893_data::TuneScaleData().hash);
    EXPECT_NE (lib->spareTuneOct.hash, x40893_data::TuneOctData().hash);
}

TEST (LibraryData, CopyFromAndCopyConstructorDifferInTuningTextsAndSpares)
{
    const auto source = makeEditedLibrary();

    auto target = std::make_unique<LibraryData>();
    target->tuneScales[2].information.programmer = "target's own";
    target->tuneOcts[4].information.comment = "target's own";
    // copyFrom carries programs, favourites and tuning data with its hashes. The target keeps its
    // own tuning texts, so scale 0's programmer stays empty instead of becoming "scale 0", and its
    // spares stay at their defaults.
    target->copyFrom (*source);

    for (int i = 0; i < LibraryData::numPrograms; ++i)
        ASSERT_EQ (target->programs[(size_t) i], source->programs[(size_t) i]) << i;
    EXPECT_EQ (target->favorites, source->favorites);
    for (int s = 0; s < 6; ++s)
    {
        // The raw binary buffers are compared byte for byte as well as through the hash.
        EXPECT_EQ (std::memcmp (target->tuneScales[(size_t) s].binary, source->tuneScales[(size_t) s].binary, 384), 0);
        EXPECT_EQ (target->tuneScales[(size_t) s].hash, source->tuneScales[(size_t) s].hash);
        EXPECT_EQ (target->tuneOcts[(size_t) s].hash, source->tuneOcts[(size_t) s].hash);
    }
    EXPECT_EQ (target->tuneScales[2].information.programmer, "target's own");
    EXPECT_TRUE (target->tuneScales[0].information.programmer.isEmpty());
    EXPECT_EQ (target->tuneOcts[4].information.comment, "target's own");
    EXPECT_EQ (target->spareProgram, x40893_data::ProgramData());
    EXPECT_EQ (target->spareTuneScale, x40893_data::TuneScaleData());
    EXPECT_EQ (target->spareTuneOct, x40893_data::TuneOctData());

    // Unlike copyFrom, the copy constructor carries the tuning texts and the spares.
    const auto copy = std::make_unique<LibraryData> (*source);
    EXPECT_EQ (copy->tuneScales[2], source->tuneScales[2]);
    EXPECT_EQ (copy->tuneOcts[4], source->tuneOcts[4]);
    EXPECT_EQ (copy->spareProgram, source->spareProgram);
    EXPECT_EQ (copy->spareTuneScale, source->spareTuneScale);
}

TEST (LibraryData, StreamRoundTripIsExact)
{
    const auto source = makeEditedLibrary();
    const auto stream = source->serialize();

    data::SerializedSectionDataReader reader (stream);
    ASSERT_TRUE (reader.read());
    EXPECT_EQ (reader.getMainTag(), "pvqzLibD");
    // The layout is 500 program sections, one favourites section, then twelve tuning sections,
    // under the main tag "pvqzLibD"; section 501 is the first tuning section.
    ASSERT_EQ (reader.getSections().size(), 500u + 1u + 12u);
    EXPECT_EQ (reader.getSections()[0].tag, "pvqzLibP");
    EXPECT_EQ (reader.getSections()[500].tag, "pvqzLibF");
    EXPECT_EQ (reader.getSections()[501].tag, "slvnLibT");

    auto target = std::make_unique<LibraryData>();
    ASSERT_TRUE (target->deserialize (stream));
    for (int i = 0; i < LibraryData::numPrograms; ++i)
        ASSERT_EQ (target->programs[(size_t) i], source->programs[(size_t) i]) << i;
    EXPECT_EQ (target->favorites, source->favorites);
    for (size_t s = 0; s < 6; ++s)
    {
        EXPECT_EQ (target->tuneScales[s], source->tuneScales[s]) << s;
        EXPECT_EQ (target->tuneOcts[s], source->tuneOcts[s]) << s;
    }
    // Matching size and bytes after serialising again show the round trip loses nothing.
    EXPECT_EQ (target->serialize().getMemoryBlock().getSize(), stream.getSize());
    EXPECT_EQ (target->serialize().getMemoryBlock(), stream.getMemoryBlock()) ;
}

TEST (LibraryData, ExtraProgramSectionGoesToSpare)
{
    x40893_data::ProgramData extra;
    extra.setProgramName ("Extra");

    data::SerializedData stream;
    {
        data::SerializedSectionDataWriter writer (stream);
        const auto init = x40893_data::ProgramData().serialize();
        for (int i = 0; i < 500; ++i)
            writer.addSection ("pvqzLibP", init.getMemoryBlock());
        // A 501st program section has no slot. The read prints the same line getProgram(500)
        // prints, stores that section in the spare, and still succeeds while program 499 keeps the
        // initial program.
        writer.addSection ("pvqzLibP", extra.serialize().getMemoryBlock());
        writer.finish ("pvqzLibD");
    }

    auto lib = std::make_unique<LibraryData>();
    bool ok = false;
    EXPECT_EQ (captureStdout ([&] { ok = lib->deserialize (stream); }), "Program Number Error: 500\n");
    EXPECT_TRUE (ok);
    EXPECT_EQ (lib->spareProgram.getProgramName(), "Extra       ");
    EXPECT_EQ (lib->programs[499].getProgramName(), "Init Program");
}

TEST (LibraryData, DeserializeCodes)
{
    const auto goodProgram = x40893_data::ProgramData().serialize();
    const auto badFavorite = [] {
        data::SerializedData s;
        data::SerializedSectionDataWriter w (s);
        w.addSection ("pvqzFavD", juce::MemoryBlock ("<nope", 5));
        w.finish ("pvqzFavS");
        return s;
    }();
    const auto wrongInner = x40893_data::FavoriteData().serialize(); // no program, scale or octave stream

    struct Case { const char* what; std::vector<std::pair<const char*, juce::MemoryBlock>> sections; const char* mainTag; int code; };
    // Codes as checked: 0 success, with unknown section tags skipped; 1 a main tag other than the
    // library's; 3, 4, 5 and 6 a program, favourites, scale or octave section that fails to
    // restore. Code 2 is the unreadable stream after the loop.
    const Case cases[] = {
        { "empty library", {}, "pvqzLibD", 0 },
        { "unknown section skipped", { { "whatever", juce::MemoryBlock (3, true) } }, "pvqzLibD", 0 },
        { "other main tag", {}, "pvqzProg", 1 },
        { "bad program", { { "pvqzLibP", goodProgram.getMemoryBlock() }, { "pvqzLibP", wrongInner.getMemoryBlock() } }, "pvqzLibD", 3 },
        { "bad favourites", { { "pvqzLibF", badFavorite.getMemoryBlock() } }, "pvqzLibD", 4 },
        { "bad scale", { { "slvnLibTS", wrongInner.getMemoryBlock() } }, "pvqzLibD", 5 },
        { "bad octave", { { "slvnLibTO", [] {
              // An octave stream whose information root is a scale's.
              data::SerializedData s;
              data::SerializedSectionDataWriter w (s);
              // A zeroed data section is followed by an information section whose root is a
              // scale's, so only the root check can fail.
              w.addSection ("slvnTunO", juce::MemoryBlock (36, true));
              juce::XmlElement e ("parvolineqz_TuneScaleInformation");
              // getNumBytesAsUTF8() + 1 takes the terminating zero of the raw UTF-8 text into the
              // section.
              juce::MemoryBlock text (e.toString().toRawUTF8(), e.toString().getNumBytesAsUTF8() + 1);
              w.addSection ("slvnTunO", text);
              w.finish ("slvnTunO");
              return s.getMemoryBlock();
          }() } }, "pvqzLibD", 6 },
    };

    for (const auto& c : cases)
    {
        data::SerializedData stream;
        {
            data::SerializedSectionDataWriter writer (stream);
            for (const auto& [tag, bytes] : c.sections)
                writer.addSection (tag, bytes);
            writer.finish (c.mainTag);
        }
        // Starting from an edited library shows whether the deserializer reset it. Program 3 keeps
        // "Prog 3" only when the main tag is refused; every other code here, failures included,
        // expects the initial program.
        auto lib = makeEditedLibrary();
        EXPECT_EQ (LibraryDataDeserializer (lib.get()).deserialize (stream), c.code) << c.what;
        if (c.code == 1)
            EXPECT_EQ (lib->programs[3].getProgramName(), "Prog 3      ") << c.what;
        else
            EXPECT_EQ (lib->programs[3].getProgramName(), "Init Program") << c.what;
    }

    // Unreadable: nothing at all, or a main header promising a section that is not there.
    data::SerializedData truncated;
    {
        data::SerializedSectionDataWriter writer (truncated);
        writer.addSection ("pvqzLibP", goodProgram.getMemoryBlock());
        writer.finish ("pvqzLibD");
    }
    // Dropping the last byte leaves a main header that promises more than the stream holds, so the
    // read returns 2 and touches nothing.
    truncated.getMemoryBlock().setSize (truncated.getSize() - 1);

    const data::SerializedData empty;
    for (const data::SerializedData* stream : std::initializer_list<const data::SerializedData*> { &truncated, &empty })
    {
        auto lib = makeEditedLibrary();
        EXPECT_EQ (LibraryDataDeserializer (lib.get()).deserialize (*stream), 2);
        EXPECT_EQ (lib->programs[3].getProgramName(), "Prog 3      ");
    }
}
