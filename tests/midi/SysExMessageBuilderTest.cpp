/*
 * Pins the exact bytes of every request and dump the SysEx builder produces, by comparing with
 * literal messages and with the seven-bit codec. Requests are checked whole. Dumps are checked as
 * header, body and closing 0xF7: program, global and unit bodies are packed with the codec, while
 * scale and octave bodies are the note bytes with bit 7 cleared. The last test repeats every
 * message kind on channels 0 and 15 and checks that every byte between the framing bytes is a data
 * byte.
 */
#include "midi/protocol/SysExCodec.h"
#include "midi/protocol/SysExMessageBuilder.h"

#include <gtest/gtest.h>

using x40893_midi::SysExMessageBuilder;
using Bytes = std::vector<juce::uint8>;

namespace
{
    constexpr int family = 0x151;

    // Byte i is i * 37 + salt, truncated to a byte.
    Bytes patterned (int n, int salt)
    {
        Bytes v ((size_t) n);
        for (int i = 0; i < n; ++i)
            v[(size_t) i] = (juce::uint8) (i * 37 + salt);
        return v;
    }

    // The expected body, computed with the codec itself, to compare against a dump's payload.
    Bytes packedOf (const Bytes& src)
    {
        Bytes out ((size_t) sevenBitPackedSize ((int) src.size()));
        encodeSevenBit (out.data(), src.data(), (int) src.size());
        return out;
    }

    Bytes slice (const Bytes& m, size_t from, size_t count)
    {
        return Bytes (m.begin() + (long) from, m.begin() + (long) (from + count));
    }
}

TEST (SysExMessageBuilder, RequestsAreByteExact)
{
    struct Case { const char* what; Bytes actual; Bytes expected; };
    // Headers are 0xF0 0x7D, 0x30 ORed with the channel, 0x00, the family's high byte and its low
    // byte with bit 7 cleared (0x151 gives 0x01 0x51, 0x2A3 gives 0x02 0x23), then a command byte.
    // Program numbers follow seven bits at a time, low first: 499 is 0x73 + 3 * 128, and 128 is
    // 0x00 0x01. Slot bytes are masked to seven bits: 0x81 and 0x85 become 0x01 and 0x05.
    const Case cases[] = {
        { "identity inquiry", SysExMessageBuilder::identityInquiry(), { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 } },
        { "global request", SysExMessageBuilder::makeGlobalDataRequest (0, family),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x0E, 0xF7 } },
        { "scale request, channel 15", SysExMessageBuilder::makeUserScaleRequest (15, family, 3),
          { 0xF0, 0x7D, 0x3F, 0x00, 0x01, 0x51, 0x14, 0x03, 0xF7 } },
        { "octave request", SysExMessageBuilder::makeUserOctaveRequest (5, family, 5),
          { 0xF0, 0x7D, 0x35, 0x00, 0x01, 0x51, 0x15, 0x05, 0xF7 } },
        { "program 499", SysExMessageBuilder::makeProgramRequest (0, family, 499),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1C, 0x73, 0x03, 0xF7 } },
        { "program 0", SysExMessageBuilder::makeProgramRequest (0, family, 0),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1C, 0x00, 0x00, 0xF7 } },
        { "program 128", SysExMessageBuilder::makeProgramRequest (0, family, 128),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1C, 0x00, 0x01, 0xF7 } },
        { "unit slot status", SysExMessageBuilder::makeUnitSlotStatusRequest (2, family, 4, 15),
          { 0xF0, 0x7D, 0x32, 0x00, 0x01, 0x51, 0x19, 0x04, 0x0F, 0xF7 } },
        { "unit slot clear", SysExMessageBuilder::makeUnitSlotClear (0, family, 2, 7),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1B, 0x02, 0x07, 0xF7 } },
        { "unit slot swap", SysExMessageBuilder::makeUnitSlotSwap (0, family, 4, 0, 3),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1E, 0x04, 0x00, 0x03, 0xF7 } },
        { "swap masks its slots", SysExMessageBuilder::makeUnitSlotSwap (0, family, 1, 0x81, 0x85),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1E, 0x01, 0x01, 0x05, 0xF7 } },
        { "clear keeps its slot a data byte", SysExMessageBuilder::makeUnitSlotClear (0, family, 3, 0x88),
          { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x1B, 0x03, 0x08, 0xF7 } },
        { "another family", SysExMessageBuilder::makeGlobalDataRequest (0, 0x2A3),
          { 0xF0, 0x7D, 0x30, 0x00, 0x02, 0x23, 0x0E, 0xF7 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.expected, c.actual) << c.what;
}

TEST (SysExMessageBuilder, ProgramDumpsPackTheProgram)
{
    const auto program = patterned (1024, 3);
    const auto packed = packedOf (program);

    // 7 header bytes, 1171 packed from 1024 and 0xF7 make 1179; the numbered program dump adds two
    // bytes of program number for 1181.
    const auto current = SysExMessageBuilder::makeCurrentProgramDump (1, family, program.data());
    ASSERT_EQ (1179u, current.size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x31, 0x00, 0x01, 0x51, 0x40 }), slice (current, 0, 7));
    EXPECT_EQ (packed, slice (current, 7, 1171));
    EXPECT_EQ (0xF7, current.back());

    const auto dump = SysExMessageBuilder::makeProgramDump (0, family, 499, program.data());
    ASSERT_EQ (1181u, dump.size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x4C, 0x73, 0x03 }), slice (dump, 0, 9));
    EXPECT_EQ (packed, slice (dump, 9, 1171));
    EXPECT_EQ (0xF7, dump.back());
}

TEST (SysExMessageBuilder, TuningDumpsAreMaskedNotPacked)
{
    const auto notes = patterned (384, 0x80);   // many bytes with bit 7 set
    const auto scale = SysExMessageBuilder::makeScaleDump (0, family, 5, notes.data());
    ASSERT_EQ (393u, scale.size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x44, 0x05 }), slice (scale, 0, 8));
    // Each note byte is carried with bit 7 cleared, not packed, so the body is exactly 384 bytes
    // after an 8-byte header.
    for (size_t i = 0; i < 384; ++i)
        ASSERT_EQ (notes[i] & 0x7F, scale[8 + i]) << "note byte " << i;
    EXPECT_EQ (0xF7, scale.back());

    // 0x7F in the number position lands at byte 7 like any other number.
    const auto current = SysExMessageBuilder::makeScaleDump (0, family, 0x7F, notes.data());
    EXPECT_EQ (393u, current.size());
    EXPECT_EQ (0x7F, current[7]);

    const auto octNotes = patterned (36, 0x81);
    const auto octave = SysExMessageBuilder::makeOctaveDump (0, family, 0x7F, octNotes.data());
    ASSERT_EQ (45u, octave.size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x45, 0x7F }), slice (octave, 0, 8));
    for (size_t i = 0; i < 36; ++i)
        ASSERT_EQ (octNotes[i] & 0x7F, octave[8 + i]);
    EXPECT_EQ (0xF7, octave.back());
}

TEST (SysExMessageBuilder, GlobalDataDumpIsExactlyOneHundredBytes)
{
    // 80 bytes pack to 92; with 7 header bytes and 0xF7 that makes 100.
    const auto global = patterned (80, 0xC1);
    const auto m = SysExMessageBuilder::makeGlobalDataDump (0, family, global.data());
    ASSERT_EQ (100u, m.size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x51 }), slice (m, 0, 7));
    EXPECT_EQ (packedOf (global), slice (m, 7, 92));
    EXPECT_EQ (0xF7, m.back());
}

TEST (SysExMessageBuilder, UnitDataDumpCarriesSizeZeroAndRecord)
{
    for (int n : { 0, 1, 5, 1200 })
    {
        const auto record = patterned (n, 0x99);
        const auto m = SysExMessageBuilder::makeUnitDataDump (0, family, 2, 5, record.data(), record.size());
        // 9 header bytes, the packed size, zeros and record, then 0xF7: for n = 0 that is 10 + 10
        // = 20.
        ASSERT_EQ ((size_t) (10 + sevenBitPackedSize (n + 8)), m.size()) << n;
        EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x4A, 0x02, 0x05 }), slice (m, 0, 9));
        EXPECT_EQ (0xF7, m.back());

        // First group: the four bytes of n, low first, and three of the four zero bytes.
        EXPECT_EQ ((Bytes { (juce::uint8) (n & 0x7F), (juce::uint8) ((n >> 8) & 0x7F), 0, 0, 0, 0, 0 }), slice (m, 10, 7));

        Bytes payload ((size_t) n + 8);
        // Decoding from byte 9, the first group's header, restores the size, the four zeros and
        // the record as they were before packing.
        decodeSevenBit (payload.data(), n + 8, m.data() + 9);
        EXPECT_EQ (n, payload[0] | (payload[1] << 8) | (payload[2] << 16) | (payload[3] << 24));
        EXPECT_EQ ((Bytes { 0, 0, 0, 0 }), slice (payload, 4, 4));
        EXPECT_EQ (record, slice (payload, 8, (size_t) n));
    }
}

// Every request and dump on the lowest and the highest device channel: the header's third byte
// carries the channel, and nothing else in the message depends on it.
TEST (SysExMessageBuilder, GoldenHeadersOnChannelsZeroAndFifteen)
{
    const auto program = patterned (1024, 7);
    const auto notes = patterned (384, 1);
    const auto global = patterned (80, 2);
    const auto record = patterned (40, 3);

    for (int channel : { 0, 15 })
    {
        // Channel 0 gives 0x30 and channel 15 gives 0x3F.
        const juce::uint8 g = (juce::uint8) (0x30 | channel);
        struct Case { const char* what; Bytes message; Bytes head; size_t length; };
        const Case cases[] = {
            { "global request", SysExMessageBuilder::makeGlobalDataRequest (channel, family), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x0E, 0xF7 }, 8 },
            { "scale request", SysExMessageBuilder::makeUserScaleRequest (channel, family, 5), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x14, 0x05, 0xF7 }, 9 },
            { "octave request", SysExMessageBuilder::makeUserOctaveRequest (channel, family, 0), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x15, 0x00, 0xF7 }, 9 },
            { "program request", SysExMessageBuilder::makeProgramRequest (channel, family, 300), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x1C, 0x2C, 0x02, 0xF7 }, 10 },
            { "slot status request", SysExMessageBuilder::makeUnitSlotStatusRequest (channel, family, 3, 7), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x19, 0x03, 0x07, 0xF7 }, 10 },
            { "slot clear", SysExMessageBuilder::makeUnitSlotClear (channel, family, 1, 15), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x1B, 0x01, 0x0F, 0xF7 }, 10 },
            { "slot swap", SysExMessageBuilder::makeUnitSlotSwap (channel, family, 2, 1, 6), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x1E, 0x02, 0x01, 0x06, 0xF7 }, 11 },
            { "current program dump", SysExMessageBuilder::makeCurrentProgramDump (channel, family, program.data()), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x40 }, 1179 },
            { "program dump", SysExMessageBuilder::makeProgramDump (channel, family, 1, program.data()), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x4C, 0x01, 0x00 }, 1181 },
            { "scale dump", SysExMessageBuilder::makeScaleDump (channel, family, 0x7F, notes.data()), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x44, 0x7F }, 393 },
            { "octave dump", SysExMessageBuilder::makeOctaveDump (channel, family, 2, notes.data()), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x45, 0x02 }, 45 },
            { "global dump", SysExMessageBuilder::makeGlobalDataDump (channel, family, global.data()), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x51 }, 100 },
            { "unit dump", SysExMessageBuilder::makeUnitDataDump (channel, family, 4, 3, record.data(), record.size()), { 0xF0, 0x7D, g, 0x00, 0x01, 0x51, 0x4A, 0x04, 0x03 }, (size_t) (10 + sevenBitPackedSize (48)) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << ", channel " << channel);
            ASSERT_EQ (c.length, c.message.size());
            EXPECT_EQ (c.head, slice (c.message, 0, c.head.size()));
            EXPECT_EQ (0xF7, c.message.back());
            // Every byte between the opening 0xF0 and the closing 0xF7 must be below 0x80.
            for (size_t i = 1; i + 1 < c.message.size(); ++i)
                ASSERT_LT (c.message[i], 0x80) << "byte " << i;
        }
    }
}
