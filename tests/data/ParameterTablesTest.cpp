/*
 * Tests the parameter tables: the display table that turns a raw value into text for each display
 * type, the groups of parameter descriptors, lookup by (group, index), and reading a field's bits
 * from a program's bytes. descriptorFor builds a one-byte, 8-bit descriptor with a chosen display
 * type and range, so display cases vary only those. Field and bit cases put bytes into a zeroed
 * program at a block's offset and compare the text or number read back. Together they pin the name
 * lists, clamping to the descriptor's range, padding, and the block offsets 0, 16, 156 and 160 of
 * groups 0 to 3.
 */
#include <gtest/gtest.h>

#include "data/parameters/ParameterText.h"

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <set>

namespace
{
using Program = std::array<unsigned char, programByteCount>;

// Name, short name and unit are set to empty strings so no text field is null. The range is
// narrowed to int16_t, the type the descriptor stores it in.
ParameterDescriptor descriptorFor (int displayType, int minimum, int maximum)
{
    ParameterDescriptor d {};
    d.name = d.shortName = d.unit = "";
    d.minimum = static_cast<int16_t> (minimum);
    d.maximum = static_cast<int16_t> (maximum);
    d.byteLength = 1;
    d.bitWidth = 8;
    d.displayType = displayType;
    return d;
}

std::string text (const juce::String& s) { return s.toStdString(); }

// One display row: type, descriptor range, raw value and expected text. The value may lie outside
// the range to test clamping, e.g. type 5 with 0..1023 shows 2000 as "1023".
struct DisplayCase
{
    int displayType, minimum, maximum, value;
    const char* expected;
};

// Every display type at least once, with the clamping of the descriptor's range.
const DisplayCase displayCases[] = {
    { 0, 0, 127, 5, "" },
    { 1, 0, 127, 5, "05" },      { 2, 0, 127, 42, "42" },     { 10, 0, 127, 7, "07" },
    { 3, 0, 127, 5, "005" },     { 4, 0, 127, 127, "127" },   { 17, -99, 99, -5, "-05" },
    { 5, 0, 1023, 3, "0003" },   { 5, 0, 1023, 1023, "1023" }, { 5, 0, 1023, 2000, "1023" },
    { 6, 0, 30000, 12, "00012" }, { 7, -100, 100, -100, "-0100" },
    { 8, 0, 9, 0, "0" },         { 9, 0, 99, 42, "42" },
    { 11, -64, 63, 5, "+05" },   { 12, -64, 63, 0, "+00" },   { 13, -64, 63, -12, "-12" },
    { 14, 76, 127, 0, "+76" },   { 14, 76, 127, 200, "+127" },
    { 15, -512, 511, 0, "+000" }, { 16, -512, 511, -512, "-512" }, { 16, -512, 511, -600, "-512" },
    { 18, 0, 127, 0, "001" },    { 18, 0, 127, 127, "128" },  { 18, 0, 127, 300, "128" },
    { 19, 32, 125, 'A', "A" },   { 19, 32, 125, 0, " " },     { 19, 32, 125, 126, "}" },
    { 20, 0, 1, 0, "Disable" },  { 20, 0, 1, 1, "Enable" },
    { 21, 0, 8, 0, "POLY SYNTH" }, { 21, 0, 8, 8, "SFX" },    { 21, 0, 8, 9, "SFX" },
    { 22, 0, 2, 1, "DELAY" },    { 23, 0, 2, 2, "SPLIT" },    { 24, 0, 2, 1, "(+)" },
    { 25, 0, 16, 0, "Global" },  { 25, 0, 16, 1, "01" },      { 25, 0, 16, 16, "16" },
    { 25, -5, 20, 17, "" },      { 25, -5, 20, -3, "-3" },
    { 26, 0, 127, 0, "C -1" },   { 26, 0, 127, 60, "C 4" },   { 26, 0, 127, 61, "C#4" },
    { 26, 0, 127, 127, "G 9" },  { 26, 0, 127, 11, "B -1" },
    { 27, 0, 2, 2, "SAW" },      { 28, 0, 3, 3, "16'" },      { 29, 0, 2, 1, "VCO1+2" },
    { 30, 0, 2, 0, "RING ON" },  { 31, 0, 2, 1, "VPM" },      { 32, 0, 2, 2, "100%" },
    { 33, 0, 2, 0, "1-SHOT" },   { 34, 0, 2, 2, "PITCH" },    { 35, 0, 4, 0, "----" },
    { 35, 0, 4, 4, "POLY" },     { 35, 0, 4, -1, "----" },
    { 36, 0, 1, 0, "---" },      { 36, 0, 9, 3, "@" },
    { 37, 0, 33, 0, "OFF" },     { 37, 0, 33, 33, "GATE TIME" }, { 37, 0, 33, 17, "RESONANCE" },
    { 38, 0, 255, 0, "Equal Temp" }, { 38, 0, 255, 22, "ZR003" },  { 38, 0, 255, 23, "TUNE 24" },
    { 38, 0, 255, 98, "TUNE 99" }, { 38, 0, 255, 99, "TUNE100" },  { 38, 0, 255, 127, "TUNE128" },
    { 38, 0, 255, 128, "UserScale1" }, { 38, 0, 255, 133, "UserScale6" },
    { 38, 0, 255, 134, "UserOctave1" }, { 38, 0, 255, 139, "UserOctave6" },
    { 38, 0, 255, 140, "TUNE141" }, { 38, 0, 255, 255, "TUNE256" }, { 38, 0, 139, 200, "UserOctave6" },
    { 39, 0, 1, 0, "Off" },      { 39, 0, 1, 1, "On" },
    // A list is indexed from the minimum, not from 0.
    { 27, 5, 7, 6, "TRI" },
    // Unknown display types, and a range wider than the list, give no text.
    { 40, 0, 127, 1, "" },       { -1, 0, 127, 1, "" },       { 27, 0, 9, 5, "" },
};

TEST (ParameterDisplayTable, EachDisplayTypeTurnsValuesIntoItsTexts)
{
    std::set<int> typesSeen;

    for (const auto& c : displayCases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.displayType) + " value " + std::to_string (c.value));
        // Some traced rows: type 18 shows value + 1 in three digits, so 0 gives "001" and 300
        // clamps to 127 and gives "128". Type 14 clamps 0 up to 76, giving "+76". Type 38 with
        // range 0..139 clamps 200 to 139, "UserOctave6". Type 25 shows 0 as "Global" and has no
        // text for 17.
        EXPECT_EQ (text (parameterValueText (descriptorFor (c.displayType, c.minimum, c.maximum), c.value)), c.expected);
        typesSeen.insert (c.displayType);
    }

    // Every type from 0 to numParameterDisplayTypes - 1 must appear in displayCases at least once.
    for (int type = 0; type < numParameterDisplayTypes; ++type)
        EXPECT_TRUE (typesSeen.count (type) == 1) << "no case for display type " << type;
}

TEST (ParameterDisplayTable, TuningNamesAreDistinctAndOnlyTypeEighteenConverts)
{
    const auto& tunings = parameterDisplayTable[38];
    ASSERT_EQ (tunings.valueCount, 256);
    std::set<std::string> names;

    for (int i = 0; i < tunings.valueCount; ++i)
        names.insert (tunings.values[i]);

    // A set of 256 entries proves that no two of the 256 tuning names are equal.
    EXPECT_EQ (names.size(), 256u);

    for (int type = 0; type < numParameterDisplayTypes; ++type)
    {
        const auto& f = parameterDisplayTable[type];
        // Only type 18 has a toDisplay conversion, and no type has both a formatter and a value
        // list.
        EXPECT_EQ (f.toDisplay != nullptr, type == 18) << type;
        EXPECT_FALSE (f.formatter != nullptr && f.values != nullptr) << type;
    }

    // The pair round-trips: 41 goes through the display conversion and back to 41.
    EXPECT_EQ (fromDisplayMinusOne (toDisplayPlusOne (41)), 41);
}

// Every fixed name of the value lists, typed out again here: a name that runs into its
// neighbour, is cut short or is missing shows as a difference.
TEST (ParameterDisplayTable, EveryFixedNameReadsAsItsText)
{
    std::vector<std::string> tuningNames { "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister",
                                           "kirnberger", "Slendro", "Pelog", "Ionian", "Dorian", "Aelian", "Major Penta",
                                           "Minor Penta", "Reverse", "JNX001", "JNX002", "JNX003", "JNX004", "JNX005",
                                           "JNX006", "ZR001", "ZR002", "ZR003" };
    // Names from index 23 on are generated. 128 to 133 give UserScale1 to 6 and 134 to 139 give
    // UserOctave1 to 6. The rest give "TUNE" with index + 1 in a three-wide field, so 23 gives
    // "TUNE 24" and 99 gives "TUNE100".
    for (int i = 23; i < 256; ++i)
    {
        // Sixteen bytes hold the longest generated name, "UserOctave6", with its terminator.
        char expected[16];
        if (i >= 128 && i < 134)
            std::snprintf (expected, sizeof (expected), "UserScale%d", i - 127);
        else if (i >= 134 && i < 140)
            std::snprintf (expected, sizeof (expected), "UserOctave%d", i - 133);
        else
            std::snprintf (expected, sizeof (expected), "TUNE%3d", i + 1);
        tuningNames.push_back (expected);
    }

    const std::map<int, std::vector<std::string>> lists {
        { 20, { "Disable", "Enable" } },
        { 21, { "POLY SYNTH", "BASS", "LEAD", "PAD/STRINGS", "KEY/BELL", "CHORD", "ARP", "COMBINATION", "SFX" } },
        { 22, { "OFF", "DELAY", "REVERB" } },
        { 23, { "LAYER", "XFADE", "SPLIT" } },
        { 24, { "MAIN", "(+)", "SUB" } },
        { 27, { "SQR", "TRI", "SAW" } },
        { 28, { "2'", "4'", "8'", "16'" } },
        { 29, { "VCO1", "VCO1+2", "VCO2" } },
        { 30, { "RING ON", "OFF", "SYNC ON" } },
        { 31, { "NOISE", "VPM", "USER" } },
        { 32, { "0 %", "50 %", "100%" } },
        { 33, { "1-SHOT", "SLOW", "FAST" } },
        { 34, { "CUTOFF", "SHAPE", "PITCH" } },
        { 35, { "----", "ARP", "CHORD", "UNISON", "POLY" } },
        { 37, { "OFF", "VOLUME", "BALANCE", "PORTAMENTO", "V.SPREAD", "V.M DEPTH", "VCO1 PITCH", "VCO1 SHAPE",
                "VCO2 PITCH", "VCO2 SHAPE", "CROSS MOD", "PITCH EG INT", "MULTI SHAPE", "VCO1 LEVEL", "VCO2 LEVEL",
                "MULTI LEVEL", "CUTOFF", "RESONANCE", "CUTOFF EG INT", "A.EG ATTACK", "A.EG DECAY", "A.EG SUSTAIN",
                "A.EG RELEASE", "EG ATTACK", "EG DECAY", "EG SUSTAIN", "EG RELEASE", "LFO RATE", "LFO INT",
                "MOD FX SPEED", "MOD FX DEPTH", "DL/RV TIME", "DL/RV DEPTH", "GATE TIME" } },
        { 38, tuningNames },
    };

    for (int type = 0; type < numParameterDisplayTypes; ++type)
    {
        const auto& format = parameterDisplayTable[type];
        const auto list = lists.find (type);
        // A type has a value list exactly when it has an entry in this map, so a list added to or
        // dropped from the table fails here.
        ASSERT_EQ (format.values != nullptr, list != lists.end()) << "display type " << type;
        if (list == lists.end())
            continue;

        ASSERT_EQ (format.valueCount, (int) list->second.size()) << "display type " << type;
        for (int i = 0; i < format.valueCount; ++i)
        {
            EXPECT_EQ (std::string (format.values[i]), list->second[(size_t) i]) << "display type " << type << " value " << i;
            // Each name is also read through parameterValueText with range 0 to count - 1, the
            // same path a descriptor uses.
            EXPECT_EQ (text (parameterValueText (descriptorFor (type, 0, format.valueCount - 1), i)), list->second[(size_t) i])
                << "display type " << type << " value " << i;
        }
    }

    // Note names are two characters wide: sharps carry "#" and naturals a trailing space, which is
    // why display cases expect "C 4" next to "C#4".
    const std::vector<std::string> notes { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ (std::string (noteNames[i]), notes[i]);
}

TEST (ParameterFormatters, NumbersPadBetweenSignAndDigits)
{
    struct Case { int value, width; bool plus; const char* expected; };
    // Width counts the sign: -5 in width 3 gives "-05", and with plus set, zero and positives get
    // "+", so 0 in width 4 gives "+000". Numbers wider than the width, such as 1023 or -32768, are
    // not cut.
    const Case cases[] = {
        { 5, 3, false, "005" }, { -5, 3, false, "-05" }, { 1023, 3, false, "1023" }, { 0, 1, false, "0" },
        { -32768, 3, false, "-32768" }, { 5, 3, true, "+05" }, { 0, 3, true, "+00" }, { -12, 3, true, "-12" },
        { 0, 4, true, "+000" }, { 999, 3, true, "+999" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (text (c.plus ? formatSignedParameterNumber (static_cast<int16_t> (c.value), c.width)
                                : formatParameterNumber (static_cast<int16_t> (c.value), c.width)),
                   c.expected) << c.value << " width " << c.width;

    // A character is the byte's code; values outside the note range have no note name.
    EXPECT_EQ (formatCharacter (0xe9), juce::String::charToString (0xe9));
    // 0x141 shows as "A", the character of its low byte 0x41.
    EXPECT_EQ (formatCharacter (0x141), "A");
    // Note names exist for 0 to 127 only, and channel 17 lies past the last channel 16, so each
    // gives empty text.
    EXPECT_EQ (formatNoteName (-1), "");
    EXPECT_EQ (formatNoteName (128), "");
    EXPECT_EQ (formatMidiChannel (17), "");
}

TEST (ParameterDescriptorTable, GroupsHoldTheirRowsAndEveryRowIsConsistent)
{
    // Rows per group; the refused ids in the lookup test sit just past these ends.
    const int expectedCounts[] = { 23, 31, 4, 1 };

    for (int g = 0; g < numParameterGroups; ++g)
    {
        ASSERT_EQ (parameterGroupTable[g].count, expectedCounts[g]);

        for (int i = 0; i < parameterGroupTable[g].count; ++i)
        {
            const auto& row = parameterGroupTable[g].descriptors[i];
            SCOPED_TRACE (row.name);
            EXPECT_LE (row.minimum, row.maximum);
            // hasNegativeMinimum must agree with the sign of minimum, every unit is empty, and
            // only the row named "Split Key" has a callback.
            EXPECT_EQ (row.hasNegativeMinimum, row.minimum < 0 ? 1 : 0);
            EXPECT_TRUE (row.displayType >= 0 && row.displayType < numParameterDisplayTypes);
            EXPECT_EQ (std::string (row.unit), "");
            EXPECT_EQ (row.callback != nullptr, std::string (row.name) == "Split Key");

            const auto& format = parameterDisplayTable[row.displayType];
            // A list is indexed from the minimum, so the span maximum - minimum must stay below
            // the list's count or the top values would have no name.
            if (format.values != nullptr)
                EXPECT_LT (row.maximum - row.minimum, format.valueCount);
        }
    }

    // The callback on group 0's row 17 is expected to return 0.
    EXPECT_EQ (parameterGroupTable[0].descriptors[17].callback(), 0);
}

TEST (ParameterDescriptorLookup, RefusesIdsOutsideTheTablesAndLeavesTheRecord)
{
    // Each refused id is a group outside 0 to 3, a negative index, or the first index past a
    // group's rows: (0,23), (1,31), (2,4), (3,1). The record must keep its name and parameterText
    // must give empty text.
    const ParameterId refused[] = { { 4, 0 }, { -1, 0 }, { 1, 31 }, { 1, -1 }, { 0, 23 }, { 2, 4 }, { 3, 1 } };
    Program program {};

    for (const auto id : refused)
    {
        ParameterDescriptor d {};
        d.name = "untouched";
        EXPECT_FALSE (findParameterDescriptor (program.data(), id, d)) << id.group << "," << id.index;
        EXPECT_STREQ (d.name, "untouched");
        EXPECT_EQ (parameterText (program.data(), id), "");
    }

    struct Found { ParameterId id; const char* name; const char* shortName; };
    const Found found[] = {
        { { 0, 0 }, "Header 1", "" },       { { 0, 15 }, "Program Name 12", "" }, { { 0, 22 }, "Delay/Reverb", "Delay/Reverb" },
        { { 1, 0 }, "Portamento", "Porta" }, { { 1, 30 }, "Scale Set", "Scale" },   { { 2, 3 }, "Footer 4", "" },
        { { 3, 0 }, " ", " " },
    };

    for (const auto& f : found)
    {
        ParameterDescriptor d {};
        // Lookup of these rows succeeds even with a null program.
        ASSERT_TRUE (findParameterDescriptor (nullptr, f.id, d));
        EXPECT_STREQ (d.name, f.name);
        EXPECT_STREQ (d.shortName, f.shortName);
    }
}

// programOffset is the block's offset plus the row's own byteOffset, so (1,0) at 17 is block 1 at
// 16 plus 1. Out-of-range bytes clamp: (1,3) holding 9 shows the list's last name "POLY", (1,30)
// holding 200 shows "UserOctave6", and (3,0) holding 200 shows "127", while 'S', 83, shows "083".
struct FieldCase
{
    ParameterId id;
    int programOffset;
    std::vector<unsigned char> bytes;
    const char* expected;
};

// Each field is read at its block's offset plus its own; the other bytes are zero.
const FieldCase fieldCases[] = {
    { { 0, 0 }, 0, { 'P' }, "P" },
    { { 0, 4 }, 4, { 0 }, " " },                       // clamped up to a space
    { { 0, 15 }, 15, { '~' }, "}" },                   // clamped down to 125
    { { 0, 16 }, 19, { 2 }, "LAYER" },                 // beyond block 0: always 0
    { { 0, 17 }, 23, { 60 }, "C -1" },
    { { 0, 18 }, 29, { 5 }, "POLY SYNTH" },
    { { 0, 19 }, 40, { 100 }, "+76" },
    { { 0, 20 }, 41, { 50 }, "000" },
    { { 0, 21 }, 62, { 1 }, "OFF" },
    { { 0, 22 }, 72, { 1 }, "Off" },
    { { 1, 0 }, 17, { 0x03, 0xff }, "0003" },          // a two-byte row shows its first byte
    { { 1, 1 }, 18, { 0x80, 0x00 }, "-128" },          // sign-extended from 8 bits
    { { 1, 9 }, 33, { 0xff, 0x7f }, "-001" },
    { { 1, 3 }, 21, { 2 }, "CHORD" },
    { { 1, 3 }, 21, { 9 }, "POLY" },
    { { 1, 4 }, 22, { 1 }, "TRI" },
    { { 1, 10 }, 28, { 0 }, "SQR" },
    { { 1, 16 }, 38, { 2 }, "USER" },
    { { 1, 14 }, 41, { 1 }, "OFF" },
    { { 1, 17 }, 46, { 0 }, "2'" },
    { { 1, 29 }, 86, { 1 }, "TRI" },
    { { 1, 30 }, 122, { 128 }, "UserScale1" },
    { { 1, 30 }, 122, { 200 }, "UserOctave6" },
    { { 1, 26 }, 76, { 0x12, 0x34 }, "0018" },
    { { 2, 0 }, 156, { 'P' }, "P" },
    { { 2, 3 }, 159, { 'D' }, "D" },
    { { 3, 0 }, 160, { 200 }, "127" },
    { { 3, 0 }, 160, { 'S' }, "083" },
};

TEST (ParameterText, ReadsEachFieldAtItsBlockOffset)
{
    for (const auto& c : fieldCases)
    {
        Program program {};
        // The program starts zeroed, so only the bytes placed at programOffset are non-zero.
        std::copy (c.bytes.begin(), c.bytes.end(), program.begin() + c.programOffset);
        EXPECT_EQ (text (parameterText (program.data(), c.id)), c.expected)
            << "parameter " << c.id.group << "," << c.id.index;
    }
}

TEST (ParameterText, InitProgramShowsTheProgramListColumns)
{
    // A default program is read through parameterText's program overload; its list columns should
    // show these initial names.
    const x40893_data::ProgramData program;
    const std::pair<ParameterId, const char*> columns[] = {
        { { 1, 3 }, "POLY" }, { { 1, 4 }, "SAW" }, { { 1, 10 }, "SAW" }, { { 1, 16 }, "NOISE" }, { { 1, 30 }, "Equal Temp" },
    };

    for (const auto& [id, expected] : columns)
        EXPECT_EQ (text (parameterText (program, id)), expected) << id.index;

    juce::String name;
    // Rows 4 to 15 of group 0 hold one name character each and join back into "Init Program"; rows
    // 0 and 3 of group 2 give "PD".
    for (int16_t i = 4; i < 16; ++i)
        name += parameterText (program, { 0, i });

    EXPECT_EQ (name, "Init Program");
    EXPECT_EQ (parameterText (program, { 2, 0 }) + parameterText (program, { 2, 3 }), "PD");
}

TEST (ParameterText, ReadsBitFieldsBySpec)
{
    // Synthetic descriptors in block 1 (program offset 16) to exercise bit position, width and sign.
    struct Case { int byteOffset, byteLength, bitPosition, bitWidth, signExtend; std::vector<unsigned char> bytes; int expected; };
    // bitPosition counts from the field's most significant bit: position 4 width 4 takes the low
    // nibble and position 0 width 4 the high one. For 0x70, position 1 width 3 reads bits 6..4 as
    // 7, or -1 sign-extended. Position 4 width 8 overruns the byte and reads 0, and a two-byte
    // field starting at 139, the block's last byte, also reads 0.
    const Case cases[] = {
        { 0, 1, 0, 8, 0, { 0xab }, 0xab },
        { 0, 1, 4, 4, 0, { 0xab }, 0x0b },          // low nibble
        { 0, 1, 0, 4, 0, { 0xab }, 0x0a },          // high nibble
        { 0, 1, 1, 3, 0, { 0x70 }, 7 },             // bits 6..4
        { 0, 1, 1, 3, 1, { 0x70 }, -1 },
        { 0, 2, 0, 16, 0, { 0x12, 0x34 }, 0x1234 },
        { 0, 2, 6, 10, 0, { 0x03, 0xff }, 1023 },   // low 10 bits of two bytes
        { 0, 2, 6, 10, 1, { 0x02, 0x00 }, -512 },
        { 0, 2, 0, 16, 1, { 0xff, 0xfe }, -2 },
        { 0, 1, 4, 8, 0, { 0xff }, 0 },             // negative shift
        { 139, 1, 0, 8, 0, { 0x55 }, 0x55 },        // last byte of the block
        { 139, 2, 0, 16, 0, { 0x55, 0x66 }, 0 },    // crosses the block's end
    };

    for (const auto& c : cases)
    {
        Program program {};
        std::copy (c.bytes.begin(), c.bytes.end(), program.begin() + 16 + c.byteOffset);
        // The full int16 range on display type 5 keeps the descriptor's range out of the way of
        // the values being read.
        auto d = descriptorFor (5, -32768, 32767);
        d.byteOffset = static_cast<uint16_t> (c.byteOffset);
        d.byteLength = static_cast<uint8_t> (c.byteLength);
        d.bitPosition = static_cast<uint8_t> (c.bitPosition);
        d.bitWidth = static_cast<uint8_t> (c.bitWidth);
        d.signExtend = static_cast<uint8_t> (c.signExtend);
        EXPECT_EQ (readParameterValue (program.data(), 1, d), c.expected)
            << "offset " << c.byteOffset << " pos " << c.bitPosition << " width " << c.bitWidth;
    }

    // Blocks outside the program or a missing program give 0.
    Program program;
    program.fill (0xff);
    // Group 7, groups 4 to 6 and a null program all read 0, while group 3's unsigned 8-bit field
    // reads 255 from the same 0xff bytes; that shows the zeros come from refusing the block, not
    // from the data.
    EXPECT_EQ (readParameterValue (program.data(), 7, descriptorFor (5, 0, 255)), 0);
    for (int group : { 4, 5, 6 })
        EXPECT_EQ (readParameterValue (program.data(), group, descriptorFor (5, 0, 255)), 0) << group;
    EXPECT_EQ (readParameterValue (nullptr, 1, descriptorFor (5, 0, 255)), 0);
    EXPECT_EQ (readParameterValue (program.data(), 3, descriptorFor (5, 0, 255)), 255);
}
} // namespace
