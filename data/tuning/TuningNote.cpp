/*
 * Converts between stored entries and cents or semitone values, keeping every byte within 7 bits.
 */
#include "data/tuning/TuningNote.h"
#include <cmath>

void TuningNote::setFraction (int fraction) noexcept
{
    // For example, 200 is stored as high 1, low 72.
    fraction = juce::jlimit (0, fractionSteps - 1, fraction);
    fractionHigh = (juce::uint8) ((fraction >> 7) & 0x7F);
    fractionLow = (juce::uint8) (fraction & 0x7F);
}

TuningNote::ShownValue TuningNote::show (int noteValue, int fraction) noexcept
{
    const int r = roundedCents (fraction);
    // A fraction of 12288 rounds to 75 cents, so note 60 shows as 61 with -25 cents.
    if (r >= 50)
        return { noteValue + 1, r - 100, true };

    return { noteValue, r, false };
}

void TuningNote::storeCents (int cents, juce::uint8& negativeCentFlag) noexcept
{
    negativeCentFlag = cents < 0 ? 1 : 0;

    // Negative cents are stored as their complement above the lower note: -25 becomes 75, s =
    // 1228850, fraction 12288.
    const int positive = cents < 0 ? cents + 100 : cents;
    const int s = positive * fractionSteps + 50;

    int fraction = s / 100;
    // Cents of 100 or more clamp to 16383, and cents below -100 clamp to 0.
    if (s > 1638399)
        fraction = fractionSteps - 1;
    else if (s < 0)
        fraction = 0;

    fractionHigh = (juce::uint8) ((fraction >> 7) & 0x7F);
    fractionLow = (juce::uint8) (fraction & 0x7F);
}

void TuningNote::storeScaleNote (int noteNumber, bool negativeCentFlag) noexcept
{
    int value = noteNumber & 0x7F;
    // The note drops by one to pair with the stored complement. Note 0 cannot drop and stays 0.
    if (negativeCentFlag && value != 0)
        --value;
    note = (juce::uint8) value;
}

void TuningNote::storeOctaveNote (int noteNumber, bool negativeCentFlag) noexcept
{
    // The note is masked to 7-bit two's complement, so -3 is stored as 0x7D.
    if (negativeCentFlag && noteNumber > -12)
        note = (juce::uint8) ((noteNumber - 1) & 0x7F);
    else
        note = (juce::uint8) (noteNumber & 0x7F);
}

static TuningNote makeNote (int noteValue, int fraction) noexcept
{
    TuningNote n;
    n.note = (juce::uint8) (noteValue & 0x7F);
    n.fractionHigh = (juce::uint8) ((fraction >> 7) & 0x7F);
    n.fractionLow = (juce::uint8) (fraction & 0x7F);
    return n;
}

TuningNote TuningNote::fromScaleSemitones (float v) noexcept
{
    // Not a pitch at all: never let it reach the integer conversion (callers refuse it first).
    if (! std::isfinite (v))
        return {};

    if (v < 0.0f)
        v = 0.0f;
    else if (v >= 127.5f)
        v = 127.49f;

    const int n = (int) v;
    const int f = (int) ((v - (float) n) * (float) fractionSteps);
    return makeNote (n, f);
}

TuningNote TuningNote::fromOctaveSemitones (float v) noexcept
{
    if (! std::isfinite (v))
        return {};

    if (v < -12.5f)
        v = -12.5f;
    else if (v >= 23.5f)
        v = 23.49f;

    int n = (int) v;                                            // towards zero
    int f = (int) ((v - (float) n) * (float) fractionSteps);    // towards zero

    // A negative value borrows a semitone: -0.25 first gives n 0 and f -4096, then n -1 and f
    // 12288, and the note is stored as 0x7F.
    if (v < 0.0f && f != 0)
    {
        n -= 1;
        f += fractionSteps;
    }

    return makeNote (n, f);
}
