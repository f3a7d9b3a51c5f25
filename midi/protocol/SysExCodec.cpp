/*
 * Packs 8-bit data into 7-bit System Exclusive bytes and back; encodeSevenBit reserves each
 * group's top-bit byte first and fills it while it copies the group's low bits after it.
 */
#include "midi/protocol/SysExCodec.h"

void encodeSevenBit (juce::uint8* destination, const juce::uint8* source, int length)
{
    for (int groupStart = 0; groupStart < length; groupStart += 7)
    {
        const int groupSize = juce::jmin (7, length - groupStart);
        juce::uint8& topBits = *destination++;
        topBits = 0;

        for (int j = 0; j < groupSize; ++j)
        {
            const auto b = source[groupStart + j];
            if ((b & 0x80) != 0)
                topBits = (juce::uint8) (topBits | (1 << j));
            *destination++ = (juce::uint8) (b & 0x7F);
        }
    }
}

void decodeSevenBit (juce::uint8* destination, int outputLength, const juce::uint8* source)
{
    int bitsLeft = 0;
    juce::uint8 topBits = 0;

    for (int i = 0; i < outputLength; ++i)
    {
        if (bitsLeft == 0)
        {
            topBits = *source++;
            bitsLeft = 7;
        }

        // The header's bit 0 belongs to the group's first byte, bit 6 to its seventh.
        destination[i] = (juce::uint8) (((topBits << bitsLeft) & 0x80) | *source++);
        // The shift drops by one per byte: with 7 left, topBits << 7 lifts bit 0 to bit 7, and
        // after seven bytes a new header byte is read.
        --bitsLeft;
    }
}
