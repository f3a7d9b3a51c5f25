/*
 * Carries note events from the port input thread to the message thread through the lock-free ring.
 * The port listener hands each short message to queueNote, which encodes a note on, note off or
 * all notes off as one 16-bit event. It then pushes the event and triggers an async update.
 * handleAsyncUpdate drains the ring, sets or clears the note's flag, refreshes the pitch-class
 * flags and tells the listeners.
 */
#include "midi/notes/MidiNoteReceiveTask.h"

#include "midi/port/CQRVMidi.h"
#include "midi/port/CQRVMidiMessage.h"

namespace x40893_midi
{

namespace
{
    // An event keeps the status in its high byte and the note in its low bits: a note on for note
    // 60 is 0x903C, which handleAsyncUpdate reads back as kind 0x90 and note 60.
    constexpr std::uint16_t noteOnEvent = 0x9000;
    constexpr std::uint16_t noteOffEvent = 0x8000;
    constexpr std::uint16_t allNotesOffEvent = 0xB000;

    std::uint16_t nextIndex (std::uint16_t i) noexcept
    {
        // Wraps at the ring's end, so 511 is followed by 0.
        return (std::uint16_t) (i + 1 == MidiNoteReceiveTask::ringSize ? 0 : i + 1);
    }
}

MidiNoteReceiveTask::MidiNoteReceiveTask (CQRVMidi* m)
    : midi (m)
{
    if (midi != nullptr)
        midi->addListener (&portListener);
}

MidiNoteReceiveTask::~MidiNoteReceiveTask()
{
    if (midi != nullptr)
        midi->removeListener (&portListener);

    cancelPendingUpdate();
}

int MidiNoteReceiveTask::getNumQueuedEvents() const noexcept
{
    const int w = ring.writeIndex.load (std::memory_order_acquire);
    const int r = ring.readIndex.load (std::memory_order_acquire);
    // With writeIndex 3 and readIndex 510 the writer has wrapped: (3 - 510 + 512) % 512 gives 5
    // queued events.
    return (w - r + ringSize) % ringSize;
}

int MidiNoteReceiveTask::getNumDroppedEvents() const noexcept
{
    return ring.droppedEvents.load();
}

void MidiNoteReceiveTask::Ring::push (std::uint16_t event) noexcept
{
    const auto w = writeIndex.load (std::memory_order_relaxed);
    const auto next = nextIndex (w);

    // One entry stays free so that a full ring never looks empty; the tuning page needs only
    // the latest state of a note, and the events already waiting are older.
    if (next == readIndex.load (std::memory_order_acquire))
    {
        droppedEvents.fetch_add (1, std::memory_order_relaxed);
        return;
    }

    // The entry is written before the index is published, so the reader's acquire load sees it
    // filled.
    events[w] = event;
    writeIndex.store (next, std::memory_order_release);
}

bool MidiNoteReceiveTask::queueNote (Ring& ring, const CQRVMidiMessage& message) noexcept
{
    if (message.getLength() < 3)
        return false;

    // The channel nibble is masked off, so notes on any channel count.
    const auto status = message[0] & 0xF0;
    const auto note = (std::uint16_t) message[1];
    std::uint16_t event;

    // A note on with velocity 0 is stored as a note off, and controllers 120 and 123 both give the
    // same event, which carries no note.
    if (status == 0x80)
        event = (std::uint16_t) (noteOffEvent | note);
    else if (status == 0x90)
        event = (std::uint16_t) ((message[2] != 0 ? noteOnEvent : noteOffEvent) | note);
    else if (status == 0xB0 && (note == 120 || note == 123))
        event = allNotesOffEvent;
    else
        return false;

    ring.push (event);
    return true;
}

void MidiNoteReceiveTask::PortListener::onShortMessage (CQRVMidi*, const CQRVMidiMessage& message)
{
    if (queueNote (ring, message))
        updater.triggerAsyncUpdate();
}

void MidiNoteReceiveTask::onShortMessage (CQRVMidi*, const CQRVMidiMessage& message)
{
    if (queueNote (ring, message))
        triggerAsyncUpdate();
}

void MidiNoteReceiveTask::handleAsyncUpdate()
{
    for (;;)
    {
        const auto r = ring.readIndex.load (std::memory_order_relaxed);
        if (r == ring.writeIndex.load (std::memory_order_acquire))
            break;

        const auto event = ring.events[r];
        // The entry is copied before the index moves on, since the writer may reuse the entry
        // right after.
        ring.readIndex.store (nextIndex (r), std::memory_order_release);

        const int n = event & 0x7F;
        const int kind = (event >> 8) & 0xF0;

        // All notes off: 0xB000 reads back as kind 0xB0.
        if (kind == 0xB0)
        {
            releaseHeldNotes();
            continue;
        }

        if (kind != 0x90 && kind != 0x80)
            continue;

        noteOnFlags[n] = kind == 0x90 ? 1 : 0;
        updatePitchClassOnFlags();

        callListeners ([n] (KbdGuidDisplayComponentListener& l) { l.noteStateChanged (n); });
    }
}

void MidiNoteReceiveTask::releaseHeldNotes()
{
    // Only held notes are cleared and reported, with one listener call per note.
    for (int n = 0; n < 128; ++n)
    {
        if (noteOnFlags[n] == 0)
            continue;

        noteOnFlags[n] = 0;
        updatePitchClassOnFlags();
        callListeners ([n] (KbdGuidDisplayComponentListener& l) { l.noteStateChanged (n); });
    }
}

void MidiNoteReceiveTask::releaseAllNotes()
{
    // What is still queued is older than the release.
    ring.readIndex.store (ring.writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    releaseHeldNotes();
}

void MidiNoteReceiveTask::listenAgain()
{
    if (midi != nullptr)
    {
        // Removed first, so that the listener is never registered twice if the port layer still
        // holds it.
        midi->removeListener (&portListener);
        midi->addListener (&portListener);
    }
}

} // namespace x40893_midi
