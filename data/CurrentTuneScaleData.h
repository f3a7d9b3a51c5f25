#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"
#include "data/TuneScaleData.h"

#include <juce_events/juce_events.h>

namespace x40893_data
{
// The user scale being edited (128 TuningNotes), all zero at program start. The tuning editor, the
// Scala import and the tuning actions read and write it directly; it reaches the library only
// through a commit.
extern juce::uint8 tuneScaleEditBuffer[TuneScaleData::binarySize];

class CurrentTuneScaleDataObserver
{
public:
    virtual ~CurrentTuneScaleDataObserver() = default;
    virtual void currentTuneScaleDataChanged() = 0;
};

// Owns the operations around the user scale edit buffer: loading a library slot into it,
// committing it into the library (sent to the instrument while the tuning page is shown), and
// announcing every change of the undo history. Message thread only.
class CurrentTuneScaleData : public Singleton<CurrentTuneScaleData>,
                           public ListenerHolder<CurrentTuneScaleDataObserver>,
                           public juce::AsyncUpdater,
                           public juce::DeletedAtShutdown,
                           public juce::ChangeListener,
                           public TuneScaleData
{
public:
    CurrentTuneScaleData();
    ~CurrentTuneScaleData() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    // Loads user scale 0 to 5 into the edit buffer (bytes masked to 7 bits), then
    // transmitAndNotify(). Another index prints its line and changes nothing.
    void loadUserScale (int index);

    // While the tuning page is shown, sends the library's user scale at the editor's slot;
    // then notifies the observers asynchronously.
    void transmitAndNotify();

    // Commits the edit buffer (masked to 7 bits) into user scale 0 to 5 and refreshes its MD5
    // text; sends it while the tuning page is shown. Another index prints its line and changes
    // nothing. No undo step, no notification, no edited flag: the actions see to those.
    static void setTuneScaleToTuningList (int index);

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

private:
    JUCE_DECLARE_NON_COPYABLE (CurrentTuneScaleData)
};
} // namespace x40893_data
