#pragma once

#include "base/ListenerHolder.h"
#include "midi/CQRVMidiListener.h"
#include "data/TuningGlobals.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>

class CQRVMidi;

namespace x40893_midi
{

// Carries the notes played on the instrument (note on and off, any channel; all notes off and
// all sound off release every note) from the port
// layer's input thread to the message thread, where it updates the tuning page's note flags
// and tells the listeners which note changed.
//
// The events travel through one ring of 512 16-bit entries with one writer (the input thread)
// and one reader (the message thread) and no lock: each side publishes its index with a
// release store after touching the entries and reads the other's with an acquire load. When
// the ring is full the newest event is dropped, so unread events are never overwritten.
//
// What the port layer calls is a member, not the task: a derived receiver changes the task's
// type while it is built or taken down, and the input thread must not call through it then.
class MidiNoteReceiveTask : public juce::AsyncUpdater,
                            public ListenerHolder<KbdGuidDisplayComponentListener>
{
public:
    static constexpr int ringSize = 512;

    // Empties the ring, then listens to the port layer (which may be null: nothing is heard).
    explicit MidiNoteReceiveTask (CQRVMidi* midi);

    // Stops listening (waiting for a delivery under way) and drops an update that has not run.
    ~MidiNoteReceiveTask() override;

    void handleAsyncUpdate() override;

    // Forgets every held note (events still queued included) and tells the listeners of each note
    // that was held: for when the note-offs can no longer arrive (the ports closed, the page hidden).
    void releaseAllNotes();

    // Takes a message as the port layer hands it over; only note on and off count.
    void onShortMessage (CQRVMidi* sender, const CQRVMidiMessage& message);

    // Events queued and not yet taken by the message thread.
    static int getNumQueuedEvents() noexcept;

    // Events that did not fit because the ring was full.
    static int getNumDroppedEvents() noexcept;

protected:
    // Registers with the port layer again, after the port layer dropped its listeners.
    void listenAgain();

    CQRVMidi* const midi;

private:
    // Fixed in type while registered; touches only the ring and the update trigger.
    class PortListener final : public CQRVMidiListener
    {
    public:
        explicit PortListener (juce::AsyncUpdater& u) noexcept : updater (u) {}
        void onShortMessage (CQRVMidi*, const CQRVMidiMessage& message) override;

    private:
        juce::AsyncUpdater& updater;
    };

    static void resetRing() noexcept;
    void releaseHeldNotes();
    static void queueEvent (std::uint16_t event) noexcept;

    // Queues the event of a note on or off, or of all notes off (controllers 120 and 123); false
    // for any other message.
    static bool queueNote (const CQRVMidiMessage& message) noexcept;

    PortListener portListener { *this };

    static std::array<std::uint16_t, ringSize> events;
    static std::atomic<std::uint16_t> writeIndex;
    static std::atomic<std::uint16_t> readIndex;
    static std::atomic<int> droppedEvents;

    JUCE_DECLARE_NON_COPYABLE (MidiNoteReceiveTask)
};

} // namespace x40893_midi
