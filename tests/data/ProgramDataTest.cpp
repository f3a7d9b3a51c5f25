/*
 * Tests ProgramData, which holds a fixed-size byte block with an MD5 hash over it plus programmer
 * and comment texts, and converts to and from a section stream. The helpers build raw streams
 * through the section writer, so deserialize can be fed layouts that serialize would not produce:
 * a missing section, a short or long bytes section, a foreign main tag or a foreign information
 * root. editedProgram gives a program whose bytes and texts differ from the init program, so any
 * reset or partial load shows up in the assertions. The tests cover the init state, name storage
 * inside the block, exact round trips, and what each kind of failing stream leaves behind.
 */
#include <gtest/gtest.h>

#include "data/chunks/ChunkXml.h"
#include "data/ProgramData.h"
#include "data/chunks/SerializedSectionDataReader.h"
#include "data/chunks/SerializedSectionDataWriter.h"

using x40893_data::ProgramData;

namespace
{
// Reads the 12-byte name field at offset 4 directly. This shows the stored padding without going
// through getProgramName, which stops early at a zero or high byte.
juce::String nameBytes (const ProgramData& p)
{
    return juce::String::fromUTF8 ((const char*) p.binary + 4, 12);
}

// Runs the callback to add sections, then writes the main header under mainTag. The default is the
// tag ProgramData writes; passing another tag lets a test check that the stream is rejected.
data::SerializedData programStream (std::function<void (data::SerializedSectionDataWriter&)> addSections,
                                    const char* mainTag = "pvqzProg")
{
    data::SerializedData stream;
    data::SerializedSectionDataWriter writer (stream);
    addSections (writer);
    writer.finish (mainTag);
    return stream;
}

// The root tag is a parameter so tests can vary its spelling and case, while the Programmer and
// Comment children stay fixed.
juce::MemoryBlock informationSection (const char* root, const char* programmer, const char* comment)
{
    juce::XmlElement e (root);
    e.createNewChildElement ("Programmer")->addTextElement (programmer);
    e.createNewChildElement ("Comment")->addTextElement (comment);
    return data::xmlToSectionBytes (e);
}

// Byte i gets i*7+3 cut to 8 bits; for example, byte 0 is 3 and byte 40 is 283-256 = 27. Writing
// the array directly cannot refresh the hash, so updateHash follows. The programmer text holds a
// non-ASCII letter plus & and <, and the comment holds a newline, so XML escaping and UTF-8 are
// exercised in the round trip.
ProgramData editedProgram()
{
    ProgramData p;
    for (int i = 0; i < ProgramData::binarySize; ++i)
        p.binary[i] = (juce::uint8) (i * 7 + 3);
    p.updateHash();
    p.information.programmer = juce::String::fromUTF8 ("J\xc3\xbcrgen & <Co>");
    p.information.comment = "line one\nline two";
    return p;
}
} // namespace

TEST (ProgramData, NewProgramIsInitProgram)
{
    ProgramData p;
    EXPECT_EQ (p.getProgramName(), "Init Program");
    EXPECT_EQ (p.hash, "dc7a98c71322897e523d9c42d4f6d48f");
    EXPECT_EQ (std::memcmp (p.binary, "PROG", 4), 0);
    // Fixed markers in the init block: four magic bytes at the start and eight bytes at offset
    // 156.
    EXPECT_EQ (std::memcmp (p.binary + 156, "PREDSEQD", 8), 0);
    EXPECT_EQ (p.binary[ProgramData::tuningOffset], 0);
    EXPECT_TRUE (p.information.programmer.isEmpty());
    EXPECT_TRUE (p.information.comment.isEmpty());
    // fallbackProgramData must equal a default-constructed program, texts included.
    EXPECT_EQ (x40893_data::fallbackProgramData(), p);
}

TEST (ProgramData, NameIsPaddedCutAndEndsAtHighBytes)
{
    ProgramData p;
    // The name field is 12 bytes. A shorter name is padded with spaces, and getProgramName returns
    // the padding too.
    p.setProgramName ("Bass");
    EXPECT_EQ (nameBytes (p), "Bass        ");
    EXPECT_EQ (p.getProgramName(), "Bass        ");
    // Renaming also refreshes the hash.
    EXPECT_NE (p.hash, ProgramData().hash);

    // A 15-character name is cut to 12. Byte 16, just past the field, still holds the init value.
    p.setProgramName ("ABCDEFGHIJKLMNO");
    EXPECT_EQ (nameBytes (p), "ABCDEFGHIJKL");
    EXPECT_EQ (p.getProgramName(), "ABCDEFGHIJKL");
    EXPECT_EQ (p.binary[16], x40893_data::initProgramBinary[16]); // nothing written past the name

    // Byte 7 is name index 3, so a byte of 0xC3 there ends the name after "ABC". A zero at byte 5
    // (index 1) ends it after "A".
    p.binary[7] = 0xC3;
    EXPECT_EQ (p.getProgramName(), "ABC");
    p.binary[5] = 0;
    EXPECT_EQ (p.getProgramName(), "A");
}

TEST (ProgramData, StreamRoundTripIsExact)
{
    const auto original = editedProgram();
    const auto stream = original.serialize();

    ProgramData copy;
    ASSERT_TRUE (copy.deserialize (stream));
    EXPECT_EQ (copy, original);
    // Re-serializing the copy gives the same bytes, so deserialize keeps everything the stream
    // holds and adds nothing of its own.
    EXPECT_EQ (copy.serialize().getMemoryBlock(), stream.getMemoryBlock());

    // Layout: main tag, bytes section, then the information document with its zero byte.
    data::SerializedSectionDataReader reader (stream);
    ASSERT_TRUE (reader.read());
    EXPECT_EQ (reader.getMainTag(), "pvqzProg");
    ASSERT_EQ (reader.getSections().size(), 2u);
    EXPECT_EQ (reader.getSections()[0].tag, "pvqzPrgD");
    EXPECT_EQ (reader.getSections()[0].data.getSize(), 1024u);
    const auto& info = reader.getSections()[1];
    EXPECT_EQ (info.tag, "pvqzPrgI");
    ASSERT_GT (info.data.getSize(), 0u);
    // The information section ends in a zero byte after the XML text, so the text is decoded
    // without that last byte.
    EXPECT_EQ (info.data[info.data.getSize() - 1], 0);
    const auto text = juce::String::fromUTF8 ((const char*) info.data.getData(), (int) info.data.getSize() - 1);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<qz_ProgramInformation>"));
}

TEST (ProgramData, ShortBytesSectionIsZeroFilledAndTextsStay)
{
    ProgramData p;
    p.information.programmer = "kept";
    p.information.comment = "also kept";

    // The stream holds only a 100-byte bytes section and no information section.
    const auto stream = programStream ([] (auto& w) {
        juce::MemoryBlock hundred (100);
        hundred.fillWith (0x11);
        w.addSection ("pvqzPrgD", hundred);
    });
    ASSERT_TRUE (p.deserialize (stream));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (p.binary[i], 0x11);
    // Bytes past the section's end are set to zero, not kept from the init program.
    for (int i = 100; i < 1024; ++i)
        ASSERT_EQ (p.binary[i], 0) << i;
    // With no information section, the texts that were set before deserialize stay.
    EXPECT_EQ (p.information.programmer, "kept");
    EXPECT_EQ (p.information.comment, "also kept");
    // After loading, the hash is recomputed as the MD5 of all 1024 bytes.
    EXPECT_EQ (p.hash, juce::MD5 (p.binary, 1024).toHexString());

    // A 1500-byte section is cut to the 1024-byte block, so the last byte comes from the section.
    juce::MemoryBlock longer (1500);
    longer.fillWith (0x22);
    ASSERT_TRUE (p.deserialize (programStream ([&] (auto& w) { w.addSection ("pvqzPrgD", longer); })));
    EXPECT_EQ (p.binary[1023], 0x22);
}

TEST (ProgramData, InformationOnlyStreamGivesInitProgramWithTexts)
{
    // Starts from an edited program, so the reset to the init bytes can be seen.
    ProgramData p = editedProgram();
    const auto stream = programStream ([] (auto& w) {
        // The upper-case root is accepted, so the root match ignores case. The section with an
        // unknown tag is skipped without failing.
        w.addSection ("pvqzPrgI", informationSection ("QZ_PROGRAMINFORMATION", "me", "hello"));
        w.addSection ("unknown", juce::MemoryBlock (3, true));
    });
    ASSERT_TRUE (p.deserialize (stream));
    // Without a bytes section, the block returns to the init program instead of keeping the edited
    // bytes.
    EXPECT_EQ (p.getProgramName(), "Init Program");
    EXPECT_EQ (p.hash, ProgramData().hash);
    EXPECT_EQ (p.information.programmer, "me");
    EXPECT_EQ (p.information.comment, "hello");
}

TEST (ProgramData, FailuresLeaveWhatTheSpecifiedStepsLeave)
{
    const auto original = editedProgram();

    // Wrong main tag and unreadable stream: unchanged.
    {
        ProgramData p = original;
        // "pvqzFavS" is not the program main tag, so deserialize returns false and the program is
        // unchanged.
        EXPECT_FALSE (p.deserialize (programStream ([] (auto& w) { w.addSection ("pvqzPrgD", juce::MemoryBlock (4, true)); },
                                                    "pvqzFavS")));
        EXPECT_EQ (p, original);
        // Three bytes cannot hold a main header.
        EXPECT_FALSE (p.deserialize (data::SerializedData ("pvq", 3)));
        EXPECT_EQ (p, original);
    }

    // Foreign information root: false, but the bytes section before it was taken.
    {
        ProgramData p = original;
        juce::MemoryBlock bytes (1024);
        bytes.fillWith (0x33);
        const auto stream = programStream ([&] (auto& w) {
            w.addSection ("pvqzPrgD", bytes);
            w.addSection ("pvqzPrgI", informationSection ("qz_Favorite", "x", "y"));
        });
        // Sections are applied in stream order. The bytes section is therefore already loaded,
        // with its hash, when the foreign root fails, while the old texts stay.
        EXPECT_FALSE (p.deserialize (stream));
        EXPECT_EQ (p.binary[500], 0x33);
        EXPECT_EQ (p.hash, juce::MD5 (p.binary, 1024).toHexString());
        EXPECT_EQ (p.information, original.information);
    }

    // Text that is not XML, or not valid UTF-8.
    for (const auto& junk : { juce::MemoryBlock ("not xml", 8), juce::MemoryBlock ("<a>\xff\xfe</a>", 10) })
    {
        // The block sizes count the strings' terminating zero, matching the zero byte after
        // written XML. Plain text, and XML with the non-UTF-8 bytes 0xFF 0xFE, both give false.
        ProgramData p;
        EXPECT_FALSE (p.deserialize (programStream ([&] (auto& w) { w.addSection ("pvqzPrgI", junk); })));
    }
}

TEST (ProgramData, InformationXmlMissingChildKeepsText)
{
    ProgramData p;
    p.information.programmer = "old programmer";
    p.information.comment = "old comment";

    // A lower-case root and an upper-case COMMENT child are both accepted. The absent Programmer
    // child leaves that text unchanged.
    juce::XmlElement e ("qz_programinformation");
    e.createNewChildElement ("COMMENT")->addTextElement ("new comment");
    EXPECT_TRUE (p.restoreInformationFromXml (e));
    EXPECT_EQ (p.information.programmer, "old programmer");
    EXPECT_EQ (p.information.comment, "new comment");

    // createInformationXml always writes the canonical root spelling and both children, Programmer
    // first.
    auto created = p.createInformationXml();
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->getTagName(), "qz_ProgramInformation");
    ASSERT_EQ (created->getNumChildElements(), 2);
    EXPECT_EQ (created->getChildElement (0)->getTagName(), "Programmer");
    EXPECT_EQ (created->getChildElement (1)->getTagName(), "Comment");
}
