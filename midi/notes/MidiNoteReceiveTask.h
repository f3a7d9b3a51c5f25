#pragma once

#include "base/ListenerHolder.h"
#include "midi/port/CQRVMidiListener.h"
#include "data/tuning/TuningGlobals.h"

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
// The events travel through a ring of 512 16-bit entries that each receiver owns, with one
// writer (the input thread) and one reader (the message thread) and no lock: each side
// publishes its index with a release store after touching the entries and reads the other's
// with an acquire load. When the ring is full the newest event is dropped, so unread events
// are never overwritten. A receiver starts with an empty ring and no other receiver touches it.
//
// What the port layer calls is a member, not the task: a derived receiver changes the task's
// type while it is built or taken down, and the input thread must not call through it then.
class MidiNoteReceiveTask : public juce::AsyncUpdater,
                            public ListenerHolder<KbdGuidDisplayComponentListener>
{
public:
    static constexpr int ringSize = 512;

    // Listens to the port layer (which may be null: nothing is heard) with an empty ring.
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
    int getNumQueuedEvents() const noexcept;

    // Events that did not fit because the ring was full.
    int getNumDroppedEvents() const noexcept;

protected:
    // Registers with the port layer again, after the port layer dropped its listeners.
    void listenAgain();

    CQRVMidi* const midi;

private:
    struct Ring
    {
        std::array<std::uint16_t, ringSize> events {};
        std::atomic<std::uint16_t> writeIndex { 0 };
        std::atomic<std::uint16_t> readIndex { 0 };
        std::atomic<int> droppedEvents { 0 };

        // Input thread only.
        void push (std::uint16_t event) noexcept;
    };

    // Fixed in type while registered; touches only the ring and the update trigger.
    class PortListener final : public CQRVMidiListener
    {
    public:
        PortListener (Ring& r, juce::AsyncUpdater& u) noexcept : ring (r), updater (u) {}
        void onShortMessage (CQRVMidi*, const CQRVMidiMessage& message) override;

    private:
        Ring& ring;
        juce::AsyncUpdater& updater;
    };

    // Queues the event of a note on or off, or of all notes off (controllers 120 and 123); false
    // for any other message.
    static bool queueNote (Ring& ring, const CQRVMidiMessage& message) noexcept;

    void releaseHeldNotes();

    Ring ring;   // built before the listener that writes into it, and gone after it
    PortListener portListener { ring, *this };

    JUCE_DECLARE_NON_COPYABLE (MidiNoteReceiveTask)
};

} // namespace x40893_midi
