#pragma once

#include "data/tuning/CurrentTuningData.h"
#include "data/tuning/TuneScaleData.h"

namespace x40893_action { class SetTuneScaleEditAction; }

namespace x40893_data
{
// The user scale being edited (128 TuningNotes), all zero at program start. The tuning editor, the
// Scala import and the tuning actions read and write it directly; it reaches the library only
// through a commit.
extern juce::uint8 tuneScaleEditBuffer[TuneScaleData::binarySize];

class CurrentTuneScaleData;

class CurrentTuneScaleDataObserver
{
public:
    virtual ~CurrentTuneScaleDataObserver() = default;
    virtual void currentTuneScaleDataChanged() = 0;
};

struct TuneScaleEditKind
{
    using Tuning = TuneScaleData;
    using Observer = CurrentTuneScaleDataObserver;
    using EditAction = x40893_action::SetTuneScaleEditAction;

    static constexpr const char* loadRefusedLine = "TuneScale Change invalid:%03d\n";
    static constexpr const char* commitRefusedLine = "setTuneScaleToTuningList:%03d\n";

    static void notify (Observer& observer) { observer.currentTuneScaleDataChanged(); }
    static juce::uint8 (&editBuffer())[TuneScaleData::binarySize] { return tuneScaleEditBuffer; }
    static int editorSlot();
    static TuneScaleData& transferData (CurrentTuneScaleData& model);
};

// Owns the operations around the user scale edit buffer: loading a library slot into it,
// committing it into the library (sent to the instrument while the tuning page is shown), and
// announcing every change of the undo history. Message thread only.
class CurrentTuneScaleData : public CurrentTuningData<CurrentTuneScaleData, TuneScaleEditKind>
{
public:
    // Loads user scale 0 to 5 into the edit buffer (bytes masked to 7 bits), then
    // transmitAndNotify(). Another index prints its line and changes nothing.
    void loadUserScale (int index) { loadSlot (index); }

    // Commits the edit buffer into user scale 0 to 5 (see commitEditBuffer).
    static void setTuneScaleToTuningList (int index) { commitEditBuffer (index); }

    // Puts a template (low 8 bits of the number; above 22 means 0) into the edit buffer and
    // commits it to the editor's scale slot as the undoable step "PasteTuneScale".
    static void pasteTuneScaleTemplate (unsigned int templateNumber);

    // The user scale the editor works on: currentTuningSlot - 6, or 0 while an octave is edited.
    static int getEditorScaleSlot();

    // One per entry of the edit buffer, kept by the tuning editor: 1 when the entry is shown one
    // note higher with negative cents.
    juce::uint8 negativeCentFlags[128] = {};

    // The staging copy a commit hands to the background sender; only its notes (and MD5 text)
    // are used.
    TuneScaleData tuneScaleTransferData;
};
} // namespace x40893_data
