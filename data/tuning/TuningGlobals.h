#pragma once

#include <cstdint>

// State of the tuning page shared with the edit buffers, the Scala import and export and the
// note receiver. Message thread only.

// The slot being edited: 0 to 5 user octaves 1 to 6, 6 to 11 user scales 1 to 6.
extern std::uint8_t currentTuningSlot;          // 6 at program start

// 1 while the tuning page is shown; committed and loaded tunings are sent to the instrument only then.
extern std::uint8_t tuningPageActive;           // 0 at program start

// The octave (0 to 10) shown while a user scale is edited.
extern std::uint8_t displayedOctave;            // 5 at program start

// 1 while the instrument holds the note, one entry per note number.
extern std::uint8_t noteOnFlags[128];

// One entry per pitch class (note number modulo 12).
extern std::uint8_t pitchClassOnFlags[12];

// Makes pitchClassOnFlags follow noteOnFlags: while a user octave is edited a pitch class is lit
// when any of its notes is held, while a user scale is edited when its note in displayedOctave
// is held. Called after every change of the held notes, the slot or the shown octave, so no mark
// outlives the note that lit it.
void updatePitchClassOnFlags();

// Told after the flags of a note were updated, on the message thread.
class KbdGuidDisplayComponentListener
{
public:
    virtual void noteStateChanged (int noteNumber) = 0;

protected:
    // Listeners are never deleted through this interface.
    ~KbdGuidDisplayComponentListener() = default;
};
