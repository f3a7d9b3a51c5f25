#pragma once

#include <juce_core/juce_core.h>

// One entry of a user scale or user octave in the instrument's own form: the note byte,
// then the upper and lower 7 bits of a 14-bit fraction of a semitone above that note.
// A scale's note byte is a MIDI note 0..127; an octave's is a 7-bit two's-complement
// number (0x40..0x7F are -64..-1). Every byte keeps its top bit clear.
//
// Every conversion between an entry and cents or semitones goes through the rules here:
// A pitch, B whole cents, C the shown note and cents, D storing a shown note and cents,
// E storing a semitone value.
struct TuningNote
{
    juce::uint8 note = 0;
    juce::uint8 fractionHigh = 0;
    juce::uint8 fractionLow = 0;

    static constexpr int numBytes = 3;
    static constexpr int fractionSteps = 16384;

    static TuningNote read (const juce::uint8* bytes) noexcept { return { bytes[0], bytes[1], bytes[2] }; }
    void write (juce::uint8* bytes) const noexcept { bytes[0] = note; bytes[1] = fractionHigh; bytes[2] = fractionLow; }

    int getFraction() const noexcept { return (fractionHigh & 0x7F) * 128 + (fractionLow & 0x7F); }
    void setFraction (int fraction) noexcept;

    int getScaleNote() const noexcept { return note; }
    int getOctaveNote() const noexcept { return (note & 0x40) != 0 ? (note & 0x7F) - 128 : (note & 0x7F); }

    // Rule A: N + F / 16384 semitones.
    double getScalePitch() const noexcept { return getScaleNote() + getFraction() / (double) fractionSteps; }
    double getOctavePitch() const noexcept { return getOctaveNote() + getFraction() / (double) fractionSteps; }

    // Rule B: N * 100 plus the fraction rounded to whole cents (halves upwards).
    static int wholeCents (int noteValue, int fraction) noexcept { return noteValue * 100 + roundedCents (fraction); }
    int getScaleCents() const noexcept { return wholeCents (getScaleNote(), getFraction()); }
    int getOctaveCents() const noexcept { return wholeCents (getOctaveNote(), getFraction()); }

    static int roundedCents (int fraction) noexcept { return (fraction * 100 + 8192) >> 14; }

    // Rule C: a note and a cent offset of -50..49; negative cents belong to the next note up.
    struct ShownValue
    {
        int note = 0;
        int cents = 0;
        bool negativeCents = false;
    };
    static ShownValue show (int noteValue, int fraction) noexcept;
    ShownValue showScale() const noexcept { return show (getScaleNote(), getFraction()); }
    ShownValue showOctave() const noexcept { return show (getOctaveNote(), getFraction()); }

    // Rule D: the editor stores the cents first (which gives the entry's negative-cent
    // flag), then the note, which reads that flag.
    void storeCents (int cents, juce::uint8& negativeCentFlag) noexcept;
    void storeScaleNote (int noteNumber, bool negativeCentFlag) noexcept;
    void storeOctaveNote (int noteNumber, bool negativeCentFlag) noexcept;

    // Rule E: a semitone value, clamped to the entry's range, as note and fraction. A value
    // that is not finite is invalid input and gives the entry [0, 0, 0].
    static TuningNote fromScaleSemitones (float semitones) noexcept;
    static TuningNote fromOctaveSemitones (float semitones) noexcept;

    bool operator== (const TuningNote& other) const noexcept
    {
        return note == other.note && fractionHigh == other.fractionHigh && fractionLow == other.fractionLow;
    }
    bool operator!= (const TuningNote& other) const noexcept { return ! operator== (other); }
};

static_assert (sizeof (TuningNote) == 3, "edit buffers view their bytes as TuningNote arrays");
