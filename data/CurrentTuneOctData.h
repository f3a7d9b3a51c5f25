#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"
#include "data/TuneOctData.h"

#include <juce_events/juce_events.h>

namespace x40893_data
{
// The user octave being edited (12 TuningNotes), all zero at program start. The tuning editor, the
// Scala import and the tuning actions read and write it directly; it reaches the library only
// through a commit.
extern juce::uint8 tuneOctEditBuffer[TuneOctData::binarySize];

class CurrentTuneOctDataObserver
{
public:
    virtual ~CurrentTuneOctDataObserver() = default;
    virtual void currentTuneOctDataChanged() = 0;
};

// Owns the operations around the user octave edit buffer: loading a library slot into it,
// committing it into the library (sent to the instrument while the tuning page is shown), and
// announcing every change of the undo history. Message thread only.
class CurrentTuneOctData : public Singleton<CurrentTuneOctData>,
                           public ListenerHolder<CurrentTuneOctDataObserver>,
                           public juce::AsyncUpdater,
                           public juce::DeletedAtShutdown,
                           public juce::ChangeListener,
                           public TuneOctData
{
public:
    CurrentTuneOctData();
    ~CurrentTuneOctData() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    // Loads user octave 0 to 5 into the edit buffer (bytes masked to 7 bits), then
    // transmitAndNotify(). Another index prints its line and changes nothing.
    void loadUserOctave (int index);

    // While the tuning page is shown, sends the library's user octave at the editor's slot;
    // then notifies the observers asynchronously.
    void transmitAndNotify();

    // Commits the edit buffer (masked to 7 bits) into user octave 0 to 5 and refreshes its MD5
    // text; sends it while the tuning page is shown. Another index prints its line and changes
    // nothing. No undo step, no notification, no edited flag: the actions see to those.
    static void setTuneOctToTuningList (int index);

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

private:
    JUCE_DECLARE_NON_COPYABLE (CurrentTuneOctData)
};
} // namespace x40893_data
