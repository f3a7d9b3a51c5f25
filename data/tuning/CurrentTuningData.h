#pragma once

#include "base/ListenerHolder.h"
#include "base/Singleton.h"

#include <juce_events/juce_events.h>

namespace x40893_data
{
// What the user scale and the user octave editors share: an edit buffer that is loaded from
// and committed to one of the six library slots, the live send of the editor's slot while the
// tuning page is shown, and a notification after every change of the undo history.
//
// Kind names the tuning type, the observer interface and its callback, the edit buffer, the
// editor's slot, the transfer copy inside the named class, the undoable commit action and the
// lines printed for a bad slot number. The member functions are defined and instantiated for
// both kinds in CurrentTuningData.cpp. Message thread only.
template <typename Derived, typename KindType>
class CurrentTuningData : public Singleton<Derived>,
                          public ListenerHolder<typename KindType::Observer>,
                          public juce::AsyncUpdater,
                          public juce::DeletedAtShutdown,
                          public juce::ChangeListener,
                          public KindType::Tuning
{
public:
    using Kind = KindType;
    using Tuning = typename Kind::Tuning;

    CurrentTuningData();
    ~CurrentTuningData() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    // While the tuning page is shown, sends the library's tuning at the editor's slot; then
    // notifies the observers asynchronously.
    void transmitAndNotify();

    // Commits the edit buffer (masked to 7 bits) into library slot 0 to 5 and refreshes its MD5
    // text; sends it while the tuning page is shown. Another index prints its line and changes
    // nothing. No undo step, no notification, no edited flag: the actions see to those.
    static void commitEditBuffer (int index);

    // While the tuning page is shown, sends the edit buffer (masked to 7 bits) as the tuning of the
    // editor's slot and leaves the library as it is: what the instrument plays while an edit is
    // under way, and the current tuning that showing a slot sends without changing it.
    static void transmitEditBuffer();

protected:
    // Loads library slot 0 to 5 into the edit buffer (bytes masked to 7 bits), then
    // transmitAndNotify(). Another index prints its line and changes nothing.
    void loadSlot (int index);

    // Copies notes into the edit buffer and commits them to the editor's slot as one undoable step.
    static void pasteIntoEditorSlot (const juce::uint8* notes, const char* transactionName);
};
} // namespace x40893_data
