#pragma once

#include <juce_core/juce_core.h>

// 7-bit packing of 8-bit data inside System Exclusive messages: every group of up to 7
// bytes is preceded by a byte that carries the group's top bits (bit j for byte j).

// Bytes that k source bytes take once packed.
constexpr int sevenBitPackedSize (int k) noexcept
{
    return k <= 0 ? 0 : 8 * (k / 7) + (k % 7 != 0 ? k % 7 + 1 : 0);
}

// Writes sevenBitPackedSize (length) bytes to destination; nothing for length 0.
void encodeSevenBit (juce::uint8* destination, const juce::uint8* source, int length);

// Produces outputLength bytes from the packed bytes at source. The caller makes sure
// that source holds sevenBitPackedSize (outputLength) bytes.
void decodeSevenBit (juce::uint8* destination, int outputLength, const juce::uint8* source);
