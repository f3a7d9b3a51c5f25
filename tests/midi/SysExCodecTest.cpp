/*
 * Checks the seven-bit packing that turns arbitrary bytes into MIDI data bytes: each group of up
 * to seven source bytes becomes one header byte holding their top bits, followed by those bytes
 * with bit 7 cleared. The tests cover the packed-size rule, byte-exact layouts, round trips over
 * many lengths and fills, and agreement with the simulated instrument's own pack.
 */
#include "midi/protocol/SysExCodec.h"
#include "support/SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
    // A seeded mt19937 gives the same bytes for the same seed on every run.
    std::vector<juce::uint8> randomBytes (int n, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::vector<juce::uint8> v ((size_t) n);
        for (auto& b : v)
            b = (juce::uint8) rng();
        return v;
    }

    std::vector<juce::uint8> encode (const std::vector<juce::uint8>& src)
    {
        // One guard byte behind the expected size catches an overrun.
        std::vector<juce::uint8> out ((size_t) sevenBitPackedSize ((int) src.size()) + 1, 0xAA);
        encodeSevenBit (out.data(), src.data(), (int) src.size());
        EXPECT_EQ (0xAA, out.back()) << "wrote past packed(" << src.size() << ")";
        out.pop_back();
        return out;
    }
}

TEST (SysExCodec, PackedSizeFollowsTheGroupRule)
{
    // Packed size is n plus one header per started group of seven: 8 gives 8 + 2 = 10, and 1024
    // gives 1024 + 147 = 1171.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 2 }, { 6, 7 }, { 7, 8 }, { 8, 10 }, { 14, 16 },
                                          { 15, 18 }, { 32, 37 }, { 80, 92 }, { 1024, 1171 } };
    for (auto [k, packed] : cases)
        EXPECT_EQ (packed, sevenBitPackedSize (k)) << "k = " << k;
}

TEST (SysExCodec, RoundTripsEveryShortLengthAndAWholeProgram)
{
    std::vector<int> lengths;
    for (int k = 0; k <= 20; ++k)
        lengths.push_back (k);
    lengths.push_back (1024);

    for (int k : lengths)
    {
        for (unsigned seed : { 1u, 2u, 3u })
        {
            // The seed depends on the length too, so each length and seed pair gets its own bytes.
            const auto src = randomBytes (k, seed * 1000 + (unsigned) k);
            const auto packed = encode (src);
            ASSERT_EQ ((size_t) sevenBitPackedSize (k), packed.size());

            for (auto b : packed)
                ASSERT_LT (b, 0x80) << "a packed byte must be a MIDI data byte";

            // Prefilling with 0x55 exposes any byte the decoder leaves unwritten.
            std::vector<juce::uint8> back ((size_t) k, 0x55);
            decodeSevenBit (back.data(), k, packed.data());
            EXPECT_EQ (src, back) << "length " << k;
        }
    }
}

TEST (SysExCodec, AllTopBitsSetAndNoneSet)
{
    // All zero, all ones, only the top bit and every bit but the top.
    for (juce::uint8 fill : { (juce::uint8) 0x00, (juce::uint8) 0xFF, (juce::uint8) 0x80, (juce::uint8) 0x7F })
    {
        const std::vector<juce::uint8> src (1024, fill);
        const auto packed = encode (src);
        std::vector<juce::uint8> back (1024);
        decodeSevenBit (back.data(), 1024, packed.data());
        EXPECT_EQ (src, back) << "fill " << (int) fill;
    }
}

TEST (SysExCodec, GroupHeaderCarriesTheTopBitsInOrder)
{
    const std::vector<juce::uint8> src { 0x80, 0x01, 0x92, 0x03, 0x04, 0x05, 0xFF };
    // The top bits of bytes 0, 2 and 6 become header bits 0, 2 and 6: 1 + 4 + 64 = 0x45; the bytes
    // follow with bit 7 cleared.
    const std::vector<juce::uint8> expected { 0x45, 0x00, 0x01, 0x12, 0x03, 0x04, 0x05, 0x7F };
    EXPECT_EQ (expected, encode (src));

    // A full group and a group of one.
    const std::vector<juce::uint8> eight { 1, 2, 3, 4, 5, 6, 7, 0x88 };
    // The eighth byte starts a second group: header 0x01 for its top bit, then 0x08.
    const std::vector<juce::uint8> expected8 { 0x00, 1, 2, 3, 4, 5, 6, 7, 0x01, 0x08 };
    EXPECT_EQ (expected8, encode (eight));
}

TEST (SysExCodec, AgreesWithTheInstrumentsOwnPacking)
{
    for (int k : { 1, 5, 7, 13, 20, 32, 80, 1024 })
    {
        const auto src = randomBytes (k, 77u + (unsigned) k);
        EXPECT_EQ (qztest::SimulatedInstrument::pack (src.data(), src.size()), encode (src)) << "length " << k;

        const auto packed = qztest::SimulatedInstrument::pack (src.data(), src.size());
        std::vector<juce::uint8> back ((size_t) k);
        decodeSevenBit (back.data(), k, packed.data());
        EXPECT_EQ (src, back);
    }
}

TEST (SysExCodec, RoundTripsEveryLengthUpTo2048WithEveryByteValue)
{
    for (int n = 1; n <= 2048; ++n)
    {
        // Each length sees every byte value, starting at a different one, so every value also
        // lands at every position of a group over the run.
        std::vector<juce::uint8> src ((size_t) n);
        for (int i = 0; i < n; ++i)
            src[(size_t) i] = (juce::uint8) (i + n);

        const auto packed = encode (src);
        ASSERT_EQ ((size_t) sevenBitPackedSize (n), packed.size());
        for (auto b : packed)
            ASSERT_LT (b, 0x80) << "length " << n;

        std::vector<juce::uint8> back ((size_t) n, 0x55);
        decodeSevenBit (back.data(), n, packed.data());
        ASSERT_EQ (src, back) << "length " << n;
    }
}
