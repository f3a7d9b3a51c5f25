#pragma once

#include "data/tuning/CurrentTuningData.h"
#include "data/tuning/TuneOctData.h"

namespace x40893_action { class SetTuneOctEditAction; }

namespace x40893_data
{
// The user octave being edited (12 TuningNotes), all zero at program start. The tuning editor, the
// Scala import and the tuning actions read and write it directly; it reaches the library only
// through a commit.
extern juce::uint8 tuneOctEditBuffer[TuneOctData::binarySize];

class CurrentTuneOctData;

class CurrentTuneOctDataObserver
{
public:
    virtual ~CurrentTuneOctDataObserver() = default;
    virtual void currentTuneOctDataChanged() = 0;
};

struct TuneOctEditKind
{
    using Tuning = TuneOctData;
    using Observer = CurrentTuneOctDataObserver;
    using EditAction = x40893_action::SetTuneOctEditAction;

    static constexpr const char* loadRefusedLine = "TuneOct Change invalid:%03d\n";
    static constexpr const char* commitRefusedLine = "setTuneOctToTuningList:%03d\n";

    static void notify (Observer& observer) { observer.currentTuneOctDataChanged(); }
    static juce::uint8 (&editBuffer())[TuneOctData::binarySize] { return tuneOctEditBuffer; }
    static int editorSlot();
    static TuneOctData& transferData (CurrentTuneOctData& model);
};

// Owns the operations around the user octave edit buffer: loading a library slot into it,
// committing it into the library (sent to the instrument while the tuning page is shown), and
// announcing every change of the undo history. Message thread only.
class CurrentTuneOctData : public CurrentTuningData<CurrentTuneOctData, TuneOctEditKind>
{
public:
    // Loads user octave 0 to 5 into the edit buffer (bytes masked to 7 bits), then
    // transmitAndNotify(). Another index prints its line and changes nothing.
    void loadUserOctave (int index) { loadSlot (index); }

    // Commits the edit buffer into user octave 0 to 5 (see commitEditBuffer).
    static void setTuneOctToTuningList (int index) { commitEditBuffer (index); }

    // Puts equal temperament into the edit buffer, commits it to the editor's octave slot as the
    // undoable step "PasteTuneOct", then transmitAndNotify().
    static void pasteTuneOctDefault();

    // The user octave the editor works on: currentTuningSlot, or 0 while a scale is edited.
    static int getEditorOctaveSlot();

    // One per entry of the edit buffer, kept by the tuning editor: 1 when the entry is shown one
    // note higher with negative cents.
    juce::uint8 negativeCentFlags[12] = {};

    // The staging copy a commit hands to the background sender; only its notes (and MD5 text)
    // are used.
    TuneOctData tuneOctTransferData;
};
} // namespace x40893_data
