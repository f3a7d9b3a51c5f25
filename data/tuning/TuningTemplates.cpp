#include "data/tuning/TuningTemplates.h"

namespace x40893_data
{
namespace
{
constexpr int numNotes = 128;
constexpr int fractionSteps = 16384; // one semitone
constexpr int middleC = 60;

struct KeyShift
{
    int note;     // added to the note number: 0 or -1
    int fraction; // 1/16384 semitone above the shifted note
};

// Octave patterns of templates 1 to 7, keys C to B.
constexpr KeyShift octavePatterns[7][12] = {
    { { 0, 0 }, { -1, 11469 }, { 0, 655 }, { 0, 2458 }, { -1, 14090 }, { -1, 16056 }, { -1, 11141 }, { 0, 328 }, { -1, 11796 }, { -1, 13763 }, { 0, 2785 }, { -1, 14418 } },   // Pure Major
    { { 0, 0 }, { 0, 5407 }, { 0, 655 }, { 0, 2621 }, { -1, 14090 }, { -1, 16056 }, { 0, 5079 }, { 0, 328 }, { 0, 2294 }, { -1, 13763 }, { 0, 2949 }, { -1, 14418 } },       // Pure Minor
    { { 0, 0 }, { 0, 2242 }, { 0, 641 }, { -1, 15423 }, { 0, 1281 }, { -1, 16064 }, { 0, 1922 }, { 0, 320 }, { 0, 2562 }, { 0, 961 }, { -1, 15743 }, { 0, 1602 } },         // Pythagorean
    { { 0, 0 }, { -1, 14782 }, { -1, 15103 }, { -1, 15423 }, { -1, 14782 }, { -1, 16064 }, { -1, 14462 }, { -1, 15743 }, { -1, 15103 }, { -1, 14462 }, { -1, 15743 }, { -1, 15103 } }, // Werckmeister
    { { 0, 0 }, { -1, 14782 }, { -1, 15263 }, { -1, 15423 }, { -1, 14142 }, { -1, 16064 }, { -1, 14782 }, { -1, 15823 }, { -1, 15103 }, { -1, 14702 }, { -1, 15743 }, { -1, 14462 } }, // kirnberger
    { { 0, 0 }, { 0, 0 }, { 0, 10322 }, { 0, 0 }, { 0, 0 }, { -1, 13763 }, { 0, 0 }, { 0, 6390 }, { 0, 0 }, { 0, 12288 }, { 0, 0 }, { 0, 0 } },                             // Slendro
    { { 0, 0 }, { 0, 0 }, { -1, 10977 }, { 0, 0 }, { 0, 1966 }, { 0, 6062 }, { 0, 0 }, { -1, 13599 }, { 0, 0 }, { 0, 5734 }, { 0, 0 }, { 0, 0 } },                          // Pelog
};

// A scale laid over the middle of the keyboard, equal tempered outside it (templates 8 to 12).
struct ModeLayout
{
    int firstEntry;
    int lastEntry;
    int numSteps;
    int steps[7];
};

constexpr ModeLayout modeLayouts[5] = {
    { 25, 99, 7, { 0, 2, 4, 5, 7, 9, 11 } }, // Ionian
    { 25, 99, 7, { 0, 2, 3, 5, 7, 9, 10 } }, // Dorian
    { 25, 99, 7, { 0, 2, 3, 5, 7, 8, 10 } }, // Aelian
    { 35, 88, 5, { 0, 2, 4, 7, 9 } },        // Major Penta
    { 35, 88, 5, { 0, 3, 5, 7, 10 } },       // Minor Penta
};

// Templates 14 to 22: each either a cent offset from equal temperament per key C to B
// (in 1/100 cent), or an equal division of the octave with middle C kept in place.
struct OwnTuning
{
    int divisionsPerOctave; // 0: use keyOffsets
    int keyOffsets[12];
};

constexpr OwnTuning ownTunings[9] = {
    { 0, { 0, -2395, -684, 1026, -1369, 342, -2053, -342, -2737, -1026, 684, -1711 } }, // JNX001: quarter-comma meantone on C, wolf between G# and Eb
    { 0, { 0, -1141, -326, 489, -652, 163, -978, -163, -1304, -489, 326, -815 } },      // JNX002: sixth-comma meantone on C
    { 0, { 0, -587, -391, -196, -782, 196, -782, -196, -391, -587, 0, -978 } },         // JNX003: Vallotti well temperament on C
    { 0, { 0, 1944, 391, -3313, -1369, -196, -1749, 196, 1369, -1564, -3117, -1173 } }, // JNX004: 7-limit just intonation on C (15/14 9/8 7/6 5/4 4/3 7/5 3/2 8/5 5/3 7/4 15/8)
    { 0, { 0, 0, 0, 0, -5000, 0, 0, 0, 0, 0, 0, -5000 } },                              // JNX005: maqam Rast on C, E and B a quarter tone flat
    { 19, {} },                                                                         // JNX006: 19 equal steps per octave, one per key from middle C
    { 24, {} },                                                                         // ZR001: quarter tones (24 equal steps per octave), one per key from middle C
    { 31, {} },                                                                         // ZR002: 31 equal steps per octave, one per key from middle C
    { 0, { 0, 496, 391, -249, -1369, -2922, -4868, 196, 4053, 587, -3117, -1173 } },    // ZR003: harmonics 16 to 30 over C (17 18 19 20 21 22 24 26 27 28 30 / 16)
};

constexpr long long roundedDivide (long long numerator, long long denominator)
{
    return numerator >= 0 ? (numerator + denominator / 2) / denominator
                          : -((-numerator + denominator / 2) / denominator);
}

struct TemplateTable
{
    juce::uint8 bytes[numTuneScaleTemplates][tuneScaleTemplateNumBytes] {};
};

constexpr void setEntry (juce::uint8* scale, int entry, int note, int fraction)
{
    scale[entry * 3] = (juce::uint8) (note & 0x7f);
    scale[entry * 3 + 1] = (juce::uint8) ((fraction >> 7) & 0x7f);
    scale[entry * 3 + 2] = (juce::uint8) (fraction & 0x7f);
}

// 'pitch' in 1/16384 semitone; every table keeps it within 0 to 128 semitones.
constexpr void setPitch (juce::uint8* scale, int entry, long long pitch)
{
    setEntry (scale, entry, (int) (pitch / fractionSteps), (int) (pitch % fractionSteps));
}

constexpr TemplateTable buildTemplates()
{
    TemplateTable table {};

    for (int t = 0; t < numTuneScaleTemplates; ++t)
        for (int n = 0; n < numNotes; ++n)
            setEntry (table.bytes[t], n, n, 0);

    for (int p = 0; p < 7; ++p)
        for (int n = 0; n < numNotes; ++n)
            setEntry (table.bytes[1 + p], n, n + octavePatterns[p][n % 12].note, octavePatterns[p][n % 12].fraction);

    for (int m = 0; m < 5; ++m)
    {
        const auto& layout = modeLayouts[m];
        for (int e = layout.firstEntry; e <= layout.lastEntry; ++e)
        {
            const int i = e - layout.firstEntry;
            setEntry (table.bytes[8 + m], e, 12 * (i / layout.numSteps) + layout.steps[i % layout.numSteps], 0);
        }
    }

    for (int n = 0; n <= 120; ++n)
        setEntry (table.bytes[13], n, 120 - n, 0);

    for (int o = 0; o < 9; ++o)
    {
        const auto& tuning = ownTunings[o];
        for (int n = 0; n < numNotes; ++n)
        {
            long long pitch = 0;
            if (tuning.divisionsPerOctave > 0)
                pitch = (long long) middleC * fractionSteps
                        + roundedDivide ((long long) (n - middleC) * 12 * fractionSteps, tuning.divisionsPerOctave);
            else
                pitch = (long long) n * fractionSteps
                        + roundedDivide ((long long) tuning.keyOffsets[n % 12] * fractionSteps, 10000);
            setPitch (table.bytes[14 + o], n, pitch);
        }
    }

    return table;
}

constexpr TemplateTable templateTable = buildTemplates();
} // namespace

const juce::uint8* const tuneScaleTemplates[numTuneScaleTemplates] = {
    templateTable.bytes[0],  templateTable.bytes[1],  templateTable.bytes[2],  templateTable.bytes[3],
    templateTable.bytes[4],  templateTable.bytes[5],  templateTable.bytes[6],  templateTable.bytes[7],
    templateTable.bytes[8],  templateTable.bytes[9],  templateTable.bytes[10], templateTable.bytes[11],
    templateTable.bytes[12], templateTable.bytes[13], templateTable.bytes[14], templateTable.bytes[15],
    templateTable.bytes[16], templateTable.bytes[17], templateTable.bytes[18], templateTable.bytes[19],
    templateTable.bytes[20], templateTable.bytes[21], templateTable.bytes[22],
};
} // namespace x40893_data
