/*
 * Checks how AnalyzedInformation::analyze sorts a received system-exclusive message into a
 * numbered kind and, for dumps, takes out its number and data bytes. The helpers build messages by
 * hand: deviceMessage a maker-7D header with the family and a function byte, identityReply a
 * universal identity reply. The table test maps function and length to kind. It expects kind 1 for
 * messages of no known shape and kind 0 for a known dump of the wrong length. A
 * SimulatedInstrument then supplies real dumps, whose unpacked data must equal what the simulator
 * holds.
 */
#include "midi/protocol/AnalyzedInformation.h"
#include "support/SimulatedInstrument.h"

#include <gtest/gtest.h>

using x40893_midi::AnalyzedInformation;
using Bytes = std::vector<juce::uint8>;

namespace
{
    // Matches bytes 4 and 5 of deviceMessage (01 51); the "other family" case, with 52 there, must
    // give kind 1.
    constexpr int family = 0x151;

    AnalyzedInformation analyze (const Bytes& m)
    {
        return AnalyzedInformation::analyze (m.data(), m.size(), family);
    }

    // A device message of the given function, padded with zero data to the given length.
    Bytes deviceMessage (int function, size_t length, juce::uint8 byte2 = 0x30)
    {
        // The length counts the closing F7. deviceMessage (0x23, 8) keeps these seven bytes and
        // adds F7, with no data. A length of 7 cuts the function byte itself, leaving six header
        // bytes and F7.
        Bytes m { 0xF0, 0x7D, byte2, 0x00, 0x01, 0x51, (juce::uint8) function };
        m.resize (length - 1, 0);
        m.push_back (0xF7);
        return m;
    }

    // Fourteen bytes precede the F7, so the default length of 15 is exact. A length of 14 drops
    // the last zero, and 16 adds one zero before F7.
    Bytes identityReply (size_t length = 15, juce::uint8 b3 = 0x06, juce::uint8 b4 = 0x02)
    {
        Bytes m { 0xF0, 0x7E, 0x05, b3, b4, 0x7D, 0x51, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00 };
        m.resize (length - 1, 0);
        m.push_back (0xF7);
        return m;
    }
}

TEST (AnalyzedInformation, NewAndTimeoutResultAreKindOneWithoutData)
{
    AnalyzedInformation fresh;
    EXPECT_EQ (1, fresh.kind);
    EXPECT_EQ (0, fresh.number);
    EXPECT_EQ (0u, fresh.data.getSize());
    EXPECT_EQ (1, AnalyzedInformation::timeoutResult().kind);
    EXPECT_EQ (0u, AnalyzedInformation::timeoutResult().data.getSize());
}

TEST (AnalyzedInformation, KindsByFunctionAndLength)
{
    struct Case { const char* what; Bytes message; int kind; };
    const Case cases[] = {
        { "identity reply", identityReply(), 3 },
        { "identity reply of 14 bytes", identityReply (14), 1 },
        { "identity reply of 16 bytes", identityReply (16), 1 },
        { "universal message not 06 02", identityReply (15, 0x06, 0x01), 1 },
        { "other maker", Bytes { 0xF0, 0x41, 0x30, 0x00, 0x01, 0x51, 0x23, 0x00, 0xF7 }, 1 },
        { "device message shorter than 8", deviceMessage (0x23, 7), 1 },
        { "byte 2 not 3x", deviceMessage (0x23, 9, 0x40), 1 },
        { "any channel accepted", deviceMessage (0x23, 9, 0x35), 20 },
        { "other family", Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x52, 0x23, 0x00, 0xF7 }, 1 },
        { "function 10", deviceMessage (0x10, 8), 4 },
        { "current program dump", deviceMessage (0x40, 1179), 5 },
        { "current program dump one short", deviceMessage (0x40, 1178), 0 },
        { "program request", deviceMessage (0x1C, 10), 6 },
        { "program dump", deviceMessage (0x4C, 1181), 7 },
        { "program dump one short", deviceMessage (0x4C, 1180), 0 },
        { "global request", deviceMessage (0x0E, 8), 8 },
        { "global dump", deviceMessage (0x51, 100), 9 },
        { "global dump one short", deviceMessage (0x51, 99), 0 },
        { "function 47", deviceMessage (0x47, 8), 10 },
        { "function 48", deviceMessage (0x48, 8), 11 },
        { "empty unit slot", deviceMessage (0x49, 10), 12 },
        { "unit slot of 9 bytes", deviceMessage (0x49, 9), 0 },
        { "unit slot of 11 bytes", deviceMessage (0x49, 11), 0 },
        { "unit slot of 47 bytes", deviceMessage (0x49, 47), 0 },
        { "occupied unit slot", deviceMessage (0x49, 48), 12 },
        { "unit dump", deviceMessage (0x4A, 20), 13 },
        { "scale request 5", deviceMessage (0x14, 9), 14 },
        { "scale dump", deviceMessage (0x44, 393), 15 },
        // Without its F7 the last note byte would be the F7 itself.
        { "scale dump one short", deviceMessage (0x44, 392), 0 },
        { "octave request", deviceMessage (0x15, 9), 16 },
        { "octave dump", deviceMessage (0x45, 45), 17 },
        { "octave dump one short", deviceMessage (0x45, 44), 0 },
        { "function 26", deviceMessage (0x26, 8), 19 },
        { "acknowledge", deviceMessage (0x23, 8), 20 },
        { "negative acknowledge", deviceMessage (0x24, 8), 21 },
        { "unit error 27", deviceMessage (0x27, 8), 24 },
        { "unit error 2F", deviceMessage (0x2F, 8), 24 },
        { "unknown function 30", deviceMessage (0x30, 8), 1 },
    };

    // Each failing case is reported by its description.
    for (const auto& c : cases)
        EXPECT_EQ (c.kind, analyze (c.message).kind) << c.what;

    // Byte 7 is the first data byte, zero in the table's requests. A 6 there makes both requests
    // unrecognised (kind 1), where a zero gives kinds 14 and 16.
    auto scaleRequest6 = deviceMessage (0x14, 9);
    scaleRequest6[7] = 6;
    EXPECT_EQ (1, analyze (scaleRequest6).kind);
    auto octaveRequest6 = deviceMessage (0x15, 9);
    octaveRequest6[7] = 6;
    EXPECT_EQ (1, analyze (octaveRequest6).kind);
}

TEST (AnalyzedInformation, DumpsUnpackTheInstrumentsData)
{
    qztest::SimulatedInstrument sim;
    Bytes last;
    // The simulator's replies go to last, so a request sent with receive can be analysed from what
    // it answered.
    sim.send = [&] (std::vector<uint8_t> m) { last = std::move (m); };

    const auto program = analyze (sim.makeProgramDump (321));
    ASSERT_EQ (7, program.kind);
    EXPECT_EQ (321, program.number);
    ASSERT_EQ (1024u, program.data.getSize());
    EXPECT_EQ (0, std::memcmp (program.data.getData(), sim.programs[321].data(), 1024));

    const auto scale = analyze (sim.makeScaleDump (4));
    ASSERT_EQ (15, scale.kind);
    EXPECT_EQ (4, scale.number);
    ASSERT_EQ (384u, scale.data.getSize());
    EXPECT_EQ (0, std::memcmp (scale.data.getData(), sim.scales[4].data(), 384));

    const auto octave = analyze (sim.makeOctaveDump (2));
    ASSERT_EQ (17, octave.kind);
    EXPECT_EQ (2, octave.number);
    EXPECT_EQ (0, std::memcmp (octave.data.getData(), sim.octaves[2].data(), 36));

    // A global request (function 0E); the simulator's answer, captured in last, is the dump
    // analysed as kind 9.
    sim.receive ({ 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x0E, 0xF7 });
    const auto global = analyze (last);
    ASSERT_EQ (9, global.kind);
    ASSERT_EQ (80u, global.data.getSize());
    EXPECT_EQ (0, std::memcmp (global.data.getData(), sim.globalData.data(), 80));

    // Descending bytes from F0 give a record whose values are not all 7-bit. It has 40 bytes, yet
    // only its first 32 come back as the unit's data.
    std::vector<uint8_t> record (40);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = (uint8_t) (0xF0 - i);
    sim.setUnit (qztest::SimulatedInstrument::delFx, 6, record);
    // A unit request (function 19) with bytes 02 and 06. The reply's number packs them as (2 << 8)
    // | 6 = 518.
    sim.receive ({ 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x19, 0x02, 0x06, 0xF7 });
    ASSERT_EQ (48u, last.size());
    const auto unit = analyze (last);
    ASSERT_EQ (12, unit.kind);
    EXPECT_EQ ((2 << 8) | 6, unit.number);
    ASSERT_EQ (32u, unit.data.getSize());
    EXPECT_EQ (0, std::memcmp (unit.data.getData(), record.data(), 32));

    // A 10-byte unit slot message carries no record, yet still yields 32 data bytes, all zero.
    const auto empty = analyze (deviceMessage (0x49, 10));
    ASSERT_EQ (32u, empty.data.getSize());
    EXPECT_EQ (Bytes (32, 0), Bytes ((const juce::uint8*) empty.data.getData(), (const juce::uint8*) empty.data.getData() + 32));
}

TEST (AnalyzedInformation, TuningBytesAreMaskedAndIdentityKeepsAllFifteen)
{
    auto scale = deviceMessage (0x44, 393);
    // 0x85 has its top bit set. The expected 0x05 is 0x85 & 0x7F, the top bit cleared.
    scale[8] = 0x85;   // not a valid data byte; must not reach the note data
    const auto info = analyze (scale);
    ASSERT_EQ (15, info.kind);
    EXPECT_EQ (0x05, static_cast<const juce::uint8*> (info.data.getData())[0]);

    const auto reply = identityReply();
    const auto id = analyze (reply);
    // Identity data is the whole 15-byte reply, F0 and F7 included.
    ASSERT_EQ (15u, id.data.getSize());
    EXPECT_EQ (0, std::memcmp (id.data.getData(), reply.data(), 15));
}

TEST (AnalyzedInformation, CopiesCarryTheirOwnBytes)
{
    // MemoryBlock (4, true) is zero-filled. Writing into the copy must leave the original's first
    // byte at zero.
    AnalyzedInformation a (7, 12, juce::MemoryBlock (4, true));
    AnalyzedInformation b (a);
    static_cast<juce::uint8*> (b.data.getData())[0] = 9;
    EXPECT_EQ (0, static_cast<const juce::uint8*> (a.data.getData())[0]);
    EXPECT_EQ (7, b.kind);
    EXPECT_EQ (12, b.number);
}
