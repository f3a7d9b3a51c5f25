/*
 * Holds the tuning page's shared state and derives the lit pitch classes from the held notes.
 */
#include "data/tuning/TuningGlobals.h"

std::uint8_t currentTuningSlot = 6;
std::uint8_t tuningPageActive = 0;
std::uint8_t displayedOctave = 5;
std::uint8_t noteOnFlags[128] = {};
std::uint8_t pitchClassOnFlags[12] = {};

void updatePitchClassOnFlags()
{
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
    {
        std::uint8_t lit = 0;

        if (currentTuningSlot < 6)
        {
            // The scan stops at the first held note. Pitch class 8 has ten notes (8 to 116) and
            // pitch class 0 has eleven.
            for (int note = pitchClass; note < 128 && lit == 0; note += 12)
                lit = noteOnFlags[note] != 0 ? 1 : 0;
        }
        else
        {
            const int note = displayedOctave * 12 + pitchClass;
            // With displayedOctave 10, only pitch classes 0 to 7 exist (notes 120 to 127).
            lit = note < 128 && noteOnFlags[note] != 0 ? 1 : 0;
        }

        pitchClassOnFlags[pitchClass] = lit;
    }
}
