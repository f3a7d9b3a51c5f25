/*
 * Tests tuning data. TuningNote stores a note byte plus a 14-bit fraction split into two 7-bit
 * bytes, where the fraction counts 1/16384 of a semitone. It reads either as a scale note from 0
 * to 127, or as a 7-bit signed octave offset in which bytes 0x40 and up are negative.
 * TuneScaleData holds 128 notes in 384 bytes and TuneOctData holds 12 notes; each keeps a hash and
 * information texts and uses the same section stream as programs. The tests check cents rounding
 * and the shown note, storing cents back, clamping from float semitones, defaults and hashes, the
 * information roots each type accepts, and deserialize on full, partial and foreign streams.
 */
#include <gtest/gtest.h>

#include "data/chunks/ChunkXml.h"
#include "data/ProgramTuning.h"
#include "data/chunks/SerializedSectionDataReader.h"
#include "data/chunks/SerializedSectionDataWriter.h"
#include "data/tuning/TuneOctData.h"
#include "data/tuning/TuneScaleData.h"

using x40893_data::TuneOctData;
using x40893_data::TuneScaleData;

namespace
{
// Masking with 0x7F stores -1 as 0x7F, the octave form of -1.
TuningNote entry (int note, int fraction)
{
    TuningNote n;
    n.note = (juce::uint8) (note & 0x7F);
    n.setFraction (fraction);
    return n;
}

// Each block is written as a section under the main tag itself, because the tune types use one
// 8-character tag for both the main header and the note section.
template <typename Tuning>
data::SerializedData tuningStream (const char* mainTag, const std::vector<juce::MemoryBlock>& sections)
{
    data::SerializedData stream;
    data::SerializedSectionDataWriter writer (stream);
    for (const auto& s : sections)
        writer.addSection (mainTag, s); // what the stored 8-character tags read back as
    writer.finish (mainTag);
    return stream;
}

juce::MemoryBlock info (const char* root, const char* programmer, const char* comment)
{
    juce::XmlElement e (root);
    e.createNewChildElement ("Programmer")->addTextElement (programmer);
    e.createNewChildElement ("Comment")->addTextElement (comment);
    return data::xmlToSectionBytes (e);
}
} // namespace

TEST (TuningNote, RulesABAndC)
{
    struct Case { int note; int fraction; int cents; int shownNote; int shownCents; bool negative; };
    // Cents are pitch*100 rounded to nearest. Fraction 81 gives 0.494 cents, rounded to 0; 82
    // gives 0.500, rounded to 1; 8111 gives 49.505, rounded to 50. From 50 cents up, showScale
    // shows the next note with negative cents and sets negativeCents, even at 16383, where the
    // offset rounds to 0.
    const Case cases[] = {
        { 60, 0, 6000, 60, 0, false },
        { 60, 81, 6000, 60, 0, false },
        { 60, 82, 6001, 60, 1, false },
        { 60, 8110, 6049, 60, 49, false },
        { 60, 8111, 6050, 61, -50, true },
        { 60, 8192, 6050, 61, -50, true },
        { 60, 16383, 6100, 61, 0, true },
    };
    for (const auto& c : cases)
    {
        const auto n = entry (c.note, c.fraction);
        EXPECT_EQ (n.getFraction(), c.fraction);
        EXPECT_DOUBLE_EQ (n.getScalePitch(), c.note + c.fraction / 16384.0);
        EXPECT_EQ (n.getScaleCents(), c.cents) << c.fraction;
        const auto shown = n.showScale();
        EXPECT_EQ (shown.note, c.shownNote) << c.fraction;
        EXPECT_EQ (shown.cents, c.shownCents) << c.fraction;
        EXPECT_EQ (shown.negativeCents, c.negative) << c.fraction;
    }

    // An octave entry with note byte 0x7F sits at -1 semitone plus its fraction.
    const auto minusOne = entry (-1, 8192);
    EXPECT_EQ (minusOne.note, 0x7F);
    EXPECT_EQ (minusOne.getOctaveNote(), -1);
    EXPECT_DOUBLE_EQ (minusOne.getOctavePitch(), -0.5);
    // -1 semitone plus a half is -100 + 50 = -50 cents.
    EXPECT_EQ (minusOne.getOctaveCents(), -100 + 50);
    EXPECT_EQ (entry (0x40, 0).getOctaveNote(), -64);
    EXPECT_EQ (entry (0x3F, 0).getOctaveNote(), 63);
}

TEST (TuningNote, RuleDExampleAndRoundTripWithRuleC)
{
    TuningNote n;
    juce::uint8 flag = 0;
    // -30 cents stores a fraction for +70 cents, since 11469/16384 ≈ 0.700, and sets the flag.
    // storeScaleNote then lowers 60 to 59, giving a pitch of 59.70.
    n.storeCents (-30, flag);
    n.storeScaleNote (60, flag != 0);
    EXPECT_EQ (flag, 1);
    EXPECT_EQ (n.getFraction(), 11469);
    // 11469 = 89*128 + 77, split into a high and a low 7-bit byte.
    EXPECT_EQ (n.fractionHigh, 89);
    EXPECT_EQ (n.fractionLow, 77);
    EXPECT_EQ (n.note, 59);
    EXPECT_NEAR (n.getScalePitch(), 59.70, 0.001);

    // Every shown note and cent offset the editor offers comes back as shown.
    for (int note = 1; note <= 127; ++note)
        for (int cents = -50; cents <= 49; ++cents)
        {
            TuningNote t;
            juce::uint8 f = 0;
            t.storeCents (cents, f);
            t.storeScaleNote (note, f != 0);
            const auto shown = t.showScale();
            ASSERT_EQ (shown.note, note) << cents;
            ASSERT_EQ (shown.cents, cents) << note;
            ASSERT_EQ (shown.negativeCents, cents < 0);
            // No stored byte has its top bit set.
            ASSERT_EQ ((t.note | t.fractionHigh | t.fractionLow) & 0x80, 0);
        }

    // Octave offsets from -11 to 23 round-trip through showOctave the same way.
    for (int note = -11; note <= 23; ++note)
        for (int cents = -50; cents <= 49; ++cents)
        {
            TuningNote t;
            juce::uint8 f = 0;
            t.storeCents (cents, f);
            t.storeOctaveNote (note, f != 0);
            const auto shown = t.showOctave();
            ASSERT_EQ (shown.note, note) << cents;
            ASSERT_EQ (shown.cents, cents) << note;
        }

    // The lowest notes are not lowered and show one note higher.
    TuningNote low;
    juce::uint8 f = 0;
    low.storeCents (-20, f);
    low.storeScaleNote (0, true);
    // Note 0 is not lowered even with the flag set. Its +80-cent fraction then shows as note 1 at
    // -20 cents, and the octave case at -12 shows as -11.
    EXPECT_EQ (low.note, 0);
    EXPECT_EQ (low.showScale().note, 1);
    low.storeOctaveNote (-12, true);
    EXPECT_EQ (low.getOctaveNote(), -12);
    EXPECT_EQ (low.showOctave().note, -11);
}

TEST (TuningNote, RuleEClampsAndSplits)
{
    struct Case { float value; bool octave; int note; int fraction; };
    // Octave values are clamped to -12.5..23.49 and scale values to 0..127.49, then split into the
    // floor note and the remaining part times 16384. For example, -0.25 becomes note -1 with
    // 0.75*16384 = 12288, and -12.5 becomes -13 with 8192.
    const Case cases[] = {
        { -12.5f, true, -13, 8192 },
        { -0.25f, true, -1, 12288 },
        { -100.0f, true, -13, 8192 },
        { -3.0f, true, -3, 0 },
        { 2.5f, true, 2, 8192 },
        { 30.0f, true, 23, (int) ((23.49f - 23.0f) * 16384.0f) },
        { -5.0f, false, 0, 0 },
        { 60.25f, false, 60, 4096 },
        { 200.0f, false, 127, (int) ((127.49f - 127.0f) * 16384.0f) },
        // Not finite: invalid input, never clamped into range.
        { std::numeric_limits<float>::quiet_NaN(), false, 0, 0 },
        { std::numeric_limits<float>::quiet_NaN(), true, 0, 0 },
        { std::numeric_limits<float>::infinity(), false, 0, 0 },
        { std::numeric_limits<float>::infinity(), true, 0, 0 },
        { -std::numeric_limits<float>::infinity(), false, 0, 0 },
        { -std::numeric_limits<float>::infinity(), true, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto n = c.octave ? TuningNote::fromOctaveSemitones (c.value) : TuningNote::fromScaleSemitones (c.value);
        EXPECT_EQ (c.octave ? n.getOctaveNote() : n.getScaleNote(), c.note) << c.value;
        EXPECT_EQ (n.getFraction(), c.fraction) << c.value;
    }
    // -13 is stored as 128 - 13 = 115 = 0x73, and -1 as 0x7F.
    EXPECT_EQ (TuningNote::fromOctaveSemitones (-12.5f).note, 0x73);
    EXPECT_EQ (TuningNote::fromOctaveSemitones (-0.25f).note, 0x7F);
}

TEST (TuneData, DefaultsAndHashes)
{
    TuneScaleData scale;
    // The default is equal temperament: scale note n maps to n, octave step k maps to k, and every
    // fraction is zero.
    for (int n = 0; n < 128; ++n)
        ASSERT_EQ (scale.getNote (n), entry (n, 0));
    EXPECT_EQ (scale.hash, "69fd76b1343d173d1c5baeccc8c5e50d");

    TuneOctData octave;
    for (int k = 0; k < 12; ++k)
        ASSERT_EQ (octave.getNote (k), entry (k, 0));
    EXPECT_EQ (octave.hash, "2f3333527d6f302605fb8e45868a84b2");

    // setNote refreshes the hash to the MD5 of the 384-byte block.
    scale.setNote (5, entry (6, 100));
    EXPECT_NE (scale.hash, TuneScaleData().hash);
    EXPECT_EQ (scale.hash, juce::MD5 (scale.binary, 384).toHexString());
}

TEST (TuneData, InformationXmlRoots)
{
    TuneScaleData scale;
    scale.information.programmer = "P";
    scale.information.comment = "C";
    const auto notesBefore = scale.hash;

    // All three scale roots are accepted. The case differences, here and in the lower-case
    // "programmer" child, show that tags match ignoring case.
    for (const char* root : { "PARVOLINEQZ_TUNESCALEINFORMATION", "solvarine_TuneScaleInformation", "parvoline_TuneScaleInformation" })
    {
        juce::XmlElement e (root);
        e.createNewChildElement ("programmer")->addTextElement (root);
        EXPECT_TRUE (scale.restoreInformationFromXml (e)) << root;
        EXPECT_EQ (scale.information.programmer, root);
        EXPECT_EQ (scale.information.comment, "C"); // no Comment child: unchanged
    }
    // A program root, a scale root with an unaccepted prefix, and an octave root are all refused.
    // A refused root changes neither the texts nor the notes.
    for (const char* root : { "qz_ProgramInformation", "ostinave_TuneScaleInformation", "parvolineqz_TuneOctInformation" })
    {
        juce::XmlElement e (root);
        e.createNewChildElement ("Programmer")->addTextElement ("changed");
        EXPECT_FALSE (scale.restoreInformationFromXml (e)) << root;
    }
    EXPECT_NE (scale.information.programmer, "changed");
    EXPECT_EQ (scale.hash, notesBefore);

    TuneOctData octave;
    for (const char* root : { "parvolineqz_TuneOctInformation", "parvoline_TuneOctInformation",
                              "solvarine_TuneOctInformation", "ostinave_TuneOctInformation" })
    {
        juce::XmlElement e (root);
        EXPECT_TRUE (octave.restoreInformationFromXml (e)) << root;
    }
    // The octave type refuses a scale root.
    juce::XmlElement scaleRoot ("parvolineqz_TuneScaleInformation");
    EXPECT_FALSE (octave.restoreInformationFromXml (scaleRoot));

    // The last root restored was an "ostinave" one, yet the written root is still the
    // "parvolineqz" form.
    auto written = octave.createInformationXml();
    EXPECT_EQ (written->getTagName(), "parvolineqz_TuneOctInformation");
    ASSERT_EQ (written->getNumChildElements(), 2);
    EXPECT_EQ (written->getChildElement (0)->getTagName(), "Programmer");
    EXPECT_EQ (written->getChildElement (1)->getTagName(), "Comment");
}

TEST (TuneData, StreamRoundTrips)
{
    TuneScaleData scale;
    // Each note gets a shifted note and the fraction n*100, which reaches 12700 at n = 127 and
    // stays under 16384.
    for (int n = 0; n < 128; ++n)
        scale.setNote (n, entry ((n + 3) & 0x7F, n * 100));
    // A non-ASCII programmer text and a comment with XML-special characters exercise UTF-8 and
    // escaping.
    scale.information.programmer = juce::String::fromUTF8 ("\xe5\xb1\xb1\xe7\x94\xb0");
    scale.information.comment = "a < b & c";

    const auto stream = scale.serialize();
    data::SerializedSectionDataReader reader (stream);
    ASSERT_TRUE (reader.read());
    EXPECT_EQ (reader.getMainTag(), "slvnTunS");
    ASSERT_EQ (reader.getSections().size(), 2u);
    // The note section's tag is the main tag.
    EXPECT_EQ (reader.getSections()[0].tag, "slvnTunS");
    EXPECT_EQ (reader.getSections()[0].data.getSize(), 384u);

    TuneScaleData copy;
    ASSERT_TRUE (copy.deserialize (stream));
    EXPECT_EQ (copy, scale);
    EXPECT_EQ (copy.serialize().getMemoryBlock(), stream.getMemoryBlock());

    TuneOctData octave;
    // -12.5 puts a negative note byte through the round trip.
    octave.setNote (0, TuningNote::fromOctaveSemitones (-12.5f));
    octave.information.comment = "oct";
    TuneOctData octaveCopy;
    ASSERT_TRUE (octaveCopy.deserialize (octave.serialize()));
    EXPECT_EQ (octaveCopy, octave);

    // A scale's stream is not an octave's.
    TuneOctData untouched = octave;
    // The scale stream's main tag is slvnTunS, so the octave type returns false and is left
    // unchanged.
    EXPECT_FALSE (untouched.deserialize (stream));
    EXPECT_EQ (untouched, octave);
}

TEST (TuneData, DeserializeEdgeCases)
{
    // Short note section: zero-filled; long: cut.
    {
        TuneScaleData s;
        juce::MemoryBlock ten (10);
        ten.fillWith (5);
        // A 10-byte note section loads its bytes, the rest are zeroed, and the hash is recomputed.
        ASSERT_TRUE (s.deserialize (tuningStream<TuneScaleData> ("slvnTunS", { ten })));
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ (s.binary[i], 5);
        for (int i = 10; i < 384; ++i)
            ASSERT_EQ (s.binary[i], 0) << i;
        EXPECT_EQ (s.hash, juce::MD5 (s.binary, 384).toHexString());

        // A 400-byte section is cut to the 384-byte block.
        juce::MemoryBlock four (400);
        four.fillWith (9);
        ASSERT_TRUE (s.deserialize (tuningStream<TuneScaleData> ("slvnTunS", { four })));
        EXPECT_EQ (s.binary[383], 9);
    }

    // No sections: equal temperament, previous texts, true.
    {
        TuneOctData o;
        o.setNote (3, entry (9, 9));
        o.information.programmer = "stays";
        // An octave stream with no sections resets the notes to equal temperament, keeps the texts
        // and returns true.
        ASSERT_TRUE (o.deserialize (tuningStream<TuneOctData> ("slvnTunO", {})));
        EXPECT_EQ (o.hash, TuneOctData().hash);
        EXPECT_EQ (o.information.programmer, "stays");
    }

    // Foreign information root: false, the notes already taken stay.
    {
        TuneOctData o;
        juce::MemoryBlock notes (36);
        notes.fillWith (1);
        // 36 note bytes come first, then a scale-information root that the octave type refuses.
        EXPECT_FALSE (o.deserialize (tuningStream<TuneOctData> (
            "slvnTunO", { notes, info ("parvolineqz_TuneScaleInformation", "x", "y") })));
        // The notes loaded before the refused root stay, and the texts stay empty.
        EXPECT_EQ (o.binary[35], 1);
        EXPECT_TRUE (o.information.programmer.isEmpty());
    }

    // Wrong main tag and unreadable data: unchanged.
    {
        TuneScaleData s;
        s.setNote (0, entry (1, 1));
        const auto before = s;
        // A main tag of slvnTunO is refused by the scale type, and so is a one-byte stream that
        // cannot hold a header.
        EXPECT_FALSE (s.deserialize (tuningStream<TuneScaleData> ("slvnTunO", {})));
        EXPECT_FALSE (s.deserialize (data::SerializedData ("x", 1)));
        EXPECT_EQ (s, before);
    }
}

TEST (ProgramTuning, HoldsItsValue)
{
    x40893_data::ProgramTuning tuning (23);
    // The value given to the constructor is returned, and setValue replaces it.
    EXPECT_EQ (tuning.getValue(), 23);
    tuning.setValue (34);
    EXPECT_EQ (tuning.getValue(), 34);
}
