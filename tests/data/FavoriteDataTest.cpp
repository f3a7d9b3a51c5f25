/*
 * Tests favourite program numbers, two banks of eight places, in their XML form and their binary
 * stream form, including the deserializer's result codes. favoriteStream wraps XML sections under
 * a chosen main tag through the section writer, so the deserializer can be fed well-formed,
 * wrongly tagged or broken streams. fill gives every place a distinct value, base + bank*8 +
 * place, so a test can see which places were overwritten and which were reset to their defaults.
 */
#include <gtest/gtest.h>

#include "data/chunks/ChunkXml.h"
#include "data/FavoriteData.h"
#include "data/chunks/FavoriteDataDeserializer.h"
#include "data/chunks/SerializedSectionDataWriter.h"

using x40893_data::FavoriteData;
using x40893_data::FavoriteDataDeserializer;

namespace
{
// Every section carries the tag "pvqzFavD"; only the main tag varies, so a stream of another kind
// can be built.
data::SerializedData favoriteStream (const std::vector<juce::MemoryBlock>& sections, const char* mainTag = "pvqzFavS")
{
    data::SerializedData stream;
    data::SerializedSectionDataWriter writer (stream);
    for (const auto& s : sections)
        writer.addSection ("pvqzFavD", s);
    writer.finish (mainTag);
    return stream;
}

std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}

// With base 100, place [1][3] holds 111; cases expecting 100-based values are checking that a
// place was left alone.
void fill (FavoriteData& f, int base)
{
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 8; ++i)
            f.programNumbers[b][i] = base + b * 8 + i;
}
} // namespace

TEST (FavoriteData, DefaultsAndXmlForm)
{
    FavoriteData f;
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (f.programNumbers[b][i], b * 8 + i);

    f.programNumbers[1][7] = -3;
    auto xml = f.createXml();
    ASSERT_EQ (xml->getTagName(), "qz_Favorite");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    for (int b = 0; b < 2; ++b)
    {
        auto* bank = xml->getChildElement (b);
        EXPECT_EQ (bank->getTagName(), "Bank");
        ASSERT_EQ (bank->getNumChildElements(), 8);
        EXPECT_EQ (bank->getChildElement (0)->getAllSubText(), juce::String (b * 8));
    }
    EXPECT_EQ (xml->getChildElement (1)->getChildElement (7)->getAllSubText(), "-3");
}

TEST (FavoriteData, RestoreFromXmlRules)
{
    struct Case
    {
        const char* xml;
        bool ok;
        std::vector<std::pair<int, int>> expected; // (index, value) over bank-major places
    };
    // Each case starts from fill(…, 100); an expected index is bank*8 + place. Tags match
    // regardless of case and other children are skipped. A number is read from its leading digits
    // after spaces or "+", so "  42abc" gives 42 and "x7" gives 0. Empty banks leave their places
    // as they were. A third bank or a ninth value is ignored rather than spilling over. A foreign
    // root returns false and changes nothing.
    const Case cases[] = {
        { "<qz_Favorite><Bank><Data>10</Data><Data>20</Data><Data>30</Data></Bank></qz_Favorite>",
          true, { { 0, 10 }, { 1, 20 }, { 2, 30 }, { 3, 103 }, { 8, 108 } } },
        { "<QZ_FAVORITE><x/><bank><DATA>  42abc</DATA><junk/><data>x7</data></bank><BANK><Data>+5</Data></BANK></QZ_FAVORITE>",
          true, { { 0, 42 }, { 1, 0 }, { 2, 102 }, { 8, 5 }, { 9, 109 } } },
        { "<qz_Favorite><Bank/><Bank/><Bank><Data>1</Data></Bank></qz_Favorite>",
          true, { { 0, 100 }, { 8, 108 } } },
        { "<qz_Favorite><Bank><Data>1</Data><Data>2</Data><Data>3</Data><Data>4</Data><Data>5</Data>"
          "<Data>6</Data><Data>7</Data><Data>8</Data><Data>9</Data></Bank></qz_Favorite>",
          true, { { 7, 8 }, { 8, 108 } } },
        // The instrument keeps a place in 16 bits and shows 500 and above as empty: a number that
        // no 16-bit place can hold becomes the empty place 0xFFFF instead of wrapping into one.
        { "<qz_Favorite><Bank><Data>99999999999</Data><Data>-7</Data><Data>-1</Data><Data>65536</Data>"
          "<Data>65535</Data><Data>499</Data><Data>500</Data><Data>0</Data></Bank></qz_Favorite>",
          true, { { 0, 0xFFFF }, { 1, 0xFFFF }, { 2, 0xFFFF }, { 3, 0xFFFF }, { 4, 65535 }, { 5, 499 }, { 6, 500 }, { 7, 0 } } },
        { "<qz_Favorite/>", true, { { 0, 100 } } },
        { "<qz_ProgramInformation><Bank><Data>1</Data></Bank></qz_ProgramInformation>", false, { { 0, 100 } } },
    };

    for (const auto& c : cases)
    {
        FavoriteData f;
        fill (f, 100);
        auto xml = parse (c.xml);
        ASSERT_NE (xml, nullptr) << c.xml;
        EXPECT_EQ (f.restoreFromXml (*xml), c.ok) << c.xml;
        for (auto [index, value] : c.expected)
            EXPECT_EQ (f.programNumbers[index / 8][index % 8], value) << c.xml << " place " << index;
    }
}

TEST (FavoriteData, StreamRoundTripAndCodes)
{
    FavoriteData original;
    fill (original, 480);
    // 999 lies above 500 yet still round-trips unchanged, and serialising the copy again must give
    // identical bytes.
    original.programNumbers[0][3] = 999;
    const auto stream = original.serialize();

    FavoriteData copy;
    ASSERT_TRUE (copy.deserialize (stream));
    EXPECT_EQ (copy, original);
    EXPECT_EQ (copy.serialize().getMemoryBlock(), stream.getMemoryBlock());

    // No section: back to the defaults, success.
    FavoriteData f;
    fill (f, 200);
    // Result codes as checked here: 0 success, 1 wrong main tag, 2 a section that fails to
    // restore, 3 unreadable stream.
    EXPECT_EQ (FavoriteDataDeserializer (&f).deserialize (favoriteStream ({})), 0);
    EXPECT_EQ (f, FavoriteData());

    // Wrong main tag (1) and unreadable stream (3) leave the places alone.
    fill (f, 200);
    EXPECT_EQ (FavoriteDataDeserializer (&f).deserialize (favoriteStream ({}, "pvqzProg")), 1);
    EXPECT_EQ (FavoriteDataDeserializer (&f).deserialize (data::SerializedData()), 3);
    EXPECT_EQ (f.programNumbers[0][0], 200);

    // A bad section (2): defaults plus what the earlier section set.
    juce::XmlElement good ("qz_Favorite");
    good.createNewChildElement ("Bank")->createNewChildElement ("Data")->addTextElement ("77");
    juce::XmlElement foreign ("qz_ProgramInformation");
    fill (f, 200);
    // The first section sets [0][0] to 77 before the foreign root fails with 2. [0][1] then reads
    // the default 1, not the filled 201, so the places were reset before the sections were
    // applied.
    EXPECT_EQ (FavoriteDataDeserializer (&f).deserialize (
                   favoriteStream ({ data::xmlToSectionBytes (good), data::xmlToSectionBytes (foreign) })), 2);
    EXPECT_EQ (f.programNumbers[0][0], 77);
    EXPECT_EQ (f.programNumbers[0][1], 1);
    // A section holding unterminated XML makes deserialize return false.
    EXPECT_FALSE (f.deserialize (favoriteStream ({ juce::MemoryBlock ("<unclosed", 9) })));
}
