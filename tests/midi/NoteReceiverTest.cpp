/*
 * Tests the note receiver: short MIDI messages handed to onShortMessage are queued in a ring that
 * belongs to each receiver, and handleUpdateNowIfNeeded applies them to the global noteOnFlags and
 * pitchClassOnFlags and tells each listener the note number of every event, in order. The flags,
 * the tuning slot and the displayed octave are globals shared by every receiver, so the fixture
 * resets them around each test. The port tests drive real ports through the virtual backend: the
 * input thread fills the ring while the message thread, kept running by pumpUntil, drains it. Each
 * port test ends by deleting the DeletedAtShutdown singletons so the next one builds a fresh
 * manager.
 */
#include "CQRVMidiTestSupport.h"

#include "midi/port/CQRVMidiMessage.h"
#include "midi/device/MidiDeviceManager.h"
#include "midi/notes/MidiNoteReceiveTask.h"
#include "midi/notes/NoteOnOffReceiver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using x40893_midi::MidiNoteReceiveTask;

namespace
{
// Records every reported note number, so tests can check the order and count of events and not
// only the final flags.
struct NoteLog : public KbdGuidDisplayComponentListener
{
    void noteStateChanged (int noteNumber) override { notes.push_back (noteNumber); }
    std::vector<int> notes;
};

class NoteReceiver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag arrays are global and outlive each test, so every test starts with all keys and
        // pitch classes dark.
        std::memset (noteOnFlags, 0, sizeof (noteOnFlags));
        std::memset (pitchClassOnFlags, 0, sizeof (pitchClassOnFlags));
        currentTuningSlot = 6;
        displayedOctave = 5;
        receiver.addListener (&log);
    }

    void TearDown() override
    {
        // Tests that switch the tuning slot or the shown octave would otherwise leave them changed
        // for the tests after them.
        currentTuningSlot = 6;
        displayedOctave = 5;
    }

    void play (std::vector<uint8_t> bytes)
    {
        receiver.onShortMessage (nullptr, CQRVMidiMessage (bytes.data(), (uint32_t) bytes.size()));
    }

    MidiNoteReceiveTask receiver { nullptr };
    NoteLog log;
};
} // namespace

TEST_F (NoteReceiver, NotesOfEveryChannelLightAndClearTheirKeys)
{
    struct Case { std::vector<uint8_t> message; int note; int flag; };
    const std::vector<Case> cases {
        { { 0x90, 60, 100 }, 60, 1 },
        { { 0x80, 60, 64 }, 60, 0 },
        { { 0x9F, 61, 1 }, 61, 1 },    // channel 16 counts like channel 1
        { { 0x90, 61, 0 }, 61, 0 },    // note on with velocity 0 is a note off
        { { 0x8F, 62, 0 }, 62, 0 },
    };

    for (auto& c : cases)
    {
        // Sets the flag to the opposite of the expected value, so a passing check proves the
        // message changed it: for 0x80 on note 60 the flag starts at 1 and must end at 0.
        noteOnFlags[c.note] = (uint8_t) (1 - c.flag);
        log.notes.clear();
        play (c.message);
        // Queuing only marks an update as pending; the flags change only once
        // handleUpdateNowIfNeeded reads the ring.
        EXPECT_TRUE (receiver.isUpdatePending());
        receiver.handleUpdateNowIfNeeded();
        EXPECT_EQ (c.flag, noteOnFlags[c.note]) << qzmiditest::hex (c.message);
        EXPECT_EQ (std::vector<int> { c.note }, log.notes);
    }
}

TEST_F (NoteReceiver, OtherMessagesQueueNothing)
{
    // Control change 7, pitch bend, poly aftertouch, channel pressure, program change and clock:
    // none is a note event, and controller 7 is not one of the controllers that release all notes.
    const std::vector<std::vector<uint8_t>> others {
        { 0xB0, 7, 100 }, { 0xE0, 0, 64 }, { 0xA0, 60, 10 }, { 0xD0, 10 }, { 0xC0, 5 }, { 0xF8 } };
    for (auto& m : others)
    {
        play (m);
        EXPECT_FALSE (receiver.isUpdatePending()) << qzmiditest::hex (m);
        EXPECT_EQ (0, receiver.getNumQueuedEvents());
    }
}

TEST_F (NoteReceiver, PitchClassFollowsTheShownOctaveOfAScaleAndEveryNoteOfAnOctave)
{
    currentTuningSlot = 7;   // a user scale
    displayedOctave = 5;
    // With slot 7 and octave 5 shown, note 60 (octave 60 / 12 = 5) lights pitch class 60 % 12 = 0,
    // while note 72 lies in octave 6 and lights only its key.
    play ({ 0x90, 60, 100 });
    play ({ 0x90, 72, 100 });
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (1, noteOnFlags[60]);
    EXPECT_EQ (1, noteOnFlags[72]);
    EXPECT_EQ (1, pitchClassOnFlags[0]);

    play ({ 0x80, 72, 0 });   // outside the shown octave: the pitch class stays lit
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (1, pitchClassOnFlags[0]);

    currentTuningSlot = 2;   // a user octave: any octave counts
    displayedOctave = 0;
    // Note 25 lies in octave 2 while octave 0 is shown, yet with slot 2 it still lights pitch
    // class 25 % 12 = 1.
    play ({ 0x90, 25, 100 });
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (1, pitchClassOnFlags[1]);
}

TEST_F (NoteReceiver, AMarkGoesDarkWithItsNoteWhateverOctaveIsShownMeanwhile)
{
    // Lit while octave 6 is shown, released after the page went back to octave 5.
    currentTuningSlot = 6;
    displayedOctave = 6;
    play ({ 0x90, 73, 100 });
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (1, pitchClassOnFlags[1]);

    displayedOctave = 5;
    // Recomputes the marks from the held notes and the shown octave: 73 sits in octave 6, so pitch
    // class 1 goes dark while the note is still held.
    updatePitchClassOnFlags();
    EXPECT_EQ (0, pitchClassOnFlags[1]);     // the held note is not in the shown octave
    play ({ 0x90, 61, 100 });
    play ({ 0x80, 73, 0 });
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (1, pitchClassOnFlags[1]);     // 61 is held and shown
    play ({ 0x80, 61, 0 });
    receiver.handleUpdateNowIfNeeded();
    for (auto flag : pitchClassOnFlags)
        EXPECT_EQ (0, flag);
}

TEST_F (NoteReceiver, AllNotesOffAndAllSoundOffReleaseEveryHeldNote)
{
    // Controllers 123 (all notes off) and 120 (all sound off) in the MIDI standard.
    for (const uint8_t controller : { 123, 120 })
    {
        play ({ 0x90, 60, 100 });
        play ({ 0x95, 61, 100 });
        play ({ 0x90, 100, 100 });
        receiver.handleUpdateNowIfNeeded();
        log.notes.clear();

        play ({ (uint8_t) 0xB3, controller, 0 });   // on any channel
        receiver.handleUpdateNowIfNeeded();
        // The released notes are reported in ascending order even though they arrived on different
        // channels.
        EXPECT_EQ ((std::vector<int> { 60, 61, 100 }), log.notes) << (int) controller;
        for (auto flag : noteOnFlags)
            ASSERT_EQ (0, flag);
        for (auto flag : pitchClassOnFlags)
            ASSERT_EQ (0, flag);
    }
}

TEST_F (NoteReceiver, ReleasingAllNotesDropsWhatIsStillQueued)
{
    play ({ 0x90, 40, 100 });
    receiver.handleUpdateNowIfNeeded();
    play ({ 0x90, 41, 100 });   // queued, not yet read

    log.notes.clear();
    // Only note 40 was applied, so only it is reported; note 41, still unread in the ring, is
    // discarded and a later update does not light it.
    receiver.releaseAllNotes();
    EXPECT_EQ (std::vector<int> { 40 }, log.notes);
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (0, noteOnFlags[41]);
    EXPECT_EQ (0, receiver.getNumQueuedEvents());
}

TEST_F (NoteReceiver, EveryEventIsToldInOrderNotOnlyTheLastState)
{
    play ({ 0x90, 60, 100 });
    play ({ 0x80, 60, 0 });
    play ({ 0x90, 60, 90 });
    play ({ 0x90, 64, 90 });
    receiver.handleUpdateNowIfNeeded();
    // Four events give four reports, note 60 three times, although only the final state (60 lit)
    // shows in the flags.
    EXPECT_EQ ((std::vector<int> { 60, 60, 60, 64 }), log.notes);
    EXPECT_EQ (1, noteOnFlags[60]);
}

TEST_F (NoteReceiver, EachReceiverKeepsItsOwnRing)
{
    play ({ 0x90, 50, 100 });
    EXPECT_EQ (1, receiver.getNumQueuedEvents());

    // Another receiver starts empty and leaves what this one has queued alone.
    MidiNoteReceiveTask second (nullptr);
    NoteLog secondLog;
    second.addListener (&secondLog);
    EXPECT_EQ (0, second.getNumQueuedEvents());
    EXPECT_EQ (1, receiver.getNumQueuedEvents());

    // This message goes only to the second receiver's ring; the first receiver's next update must
    // not see it.
    const uint8_t other[] = { 0x90, 51, 100 };
    second.onShortMessage (nullptr, CQRVMidiMessage (other, 3));
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ ((std::vector<int> { 50 }), log.notes);
    EXPECT_EQ (1, noteOnFlags[50]);
    EXPECT_EQ (0, noteOnFlags[51]);

    second.handleUpdateNowIfNeeded();
    EXPECT_EQ ((std::vector<int> { 51 }), secondLog.notes);
    EXPECT_EQ (1, noteOnFlags[51]);
    second.removeListener (&secondLog);
}

TEST_F (NoteReceiver, AFullRingDropsTheNewestAndKeepsWhatIsUnread)
{
    // One slot of the ring stays empty, so it holds ringSize - 1 events; the 40 extra note offs
    // find no room and are counted as dropped rather than overwriting older unread events.
    const int capacity = MidiNoteReceiveTask::ringSize - 1;
    for (int i = 0; i < capacity + 40; ++i)
        play ({ 0x90, (uint8_t) (i % 128), (uint8_t) (i < capacity ? 100 : 0) });

    EXPECT_EQ (capacity, receiver.getNumQueuedEvents());
    EXPECT_EQ (40, receiver.getNumDroppedEvents());

    receiver.handleUpdateNowIfNeeded();
    ASSERT_EQ ((size_t) capacity, log.notes.size());
    // The kept events come out in arrival order, event i naming note i % 128.
    for (int i = 0; i < capacity; ++i)
        ASSERT_EQ (i % 128, log.notes[(size_t) i]) << "event " << i;
    EXPECT_EQ (1, noteOnFlags[0]);   // the dropped note offs did not reach the flags

    // Room again once read.
    play ({ 0x80, 0, 0 });
    // After the read the ring has room again, so this note off is queued and clears note 0.
    receiver.handleUpdateNowIfNeeded();
    EXPECT_EQ (0, noteOnFlags[0]);
}

TEST (NoteReceiverOnPorts, NotesPlayedOnTheInstrumentReachTheTuningPage)
{
    qzmiditest::ScopedVirtualMidi virt;
    const auto instrument = qzmiditest::openInstrumentPorts (virt);
    ASSERT_TRUE (instrument.opened);
    const auto& ports = instrument.ports;
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();

    std::memset (noteOnFlags, 0, sizeof (noteOnFlags));
    NoteLog log;
    {
        x40893_midi::NoteOnOffReceiver receiver;
        receiver.addListener (&log);
        // The receiver listens on the manager's port layer, the same object the manager opened on
        // the instrument.
        EXPECT_EQ (&manager->getMidi(), receiver.getMidi());

        // The input thread writes while the message thread reads.
        constexpr int rounds = 2000;
        std::thread player ([&]
        {
            for (int i = 0; i < rounds; ++i)
            {
                // Channel 4 notes alternate between velocity 80 and velocity 0 (a note off); the
                // short sleep every 64 notes gives the message thread time to read in between.
                virt.backend->deliver (ports.sourceIndex, { 0x93, (uint8_t) (i % 100), (uint8_t) (i % 2 == 0 ? 80 : 0) });
                if (i % 64 == 0)
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

        std::atomic<bool> done { false };
        // Joining on a separate thread keeps pumpUntil running the message thread; joining the
        // player here would block the thread that drains the ring.
        std::thread watcher ([&] { player.join(); done = true; });
        EXPECT_TRUE (qzmiditest::pumpUntil ([&] { return done.load(); }, 20000));
        watcher.join();

        // Read everything, so that the last note surely finds room.
        receiver.handleUpdateNowIfNeeded();
        // Velocity 1 still counts as a note on, so flag 127 turning 1 shows this last message went
        // through.
        virt.backend->deliver (ports.sourceIndex, { 0x90, 127, 1 });
        EXPECT_TRUE (qzmiditest::pumpUntil ([&] { return noteOnFlags[127] == 1; }, 10000));

        // Every delivered message is either reported or counted as dropped: 2000 notes plus the
        // last one.
        EXPECT_EQ (rounds + 1, (int) log.notes.size() + receiver.getNumDroppedEvents());
        receiver.removeListener (&log);
    }

    // Deletes the singletons, the manager among them, so the next test starts without open ports
    // or registered listeners.
    juce::DeletedAtShutdown::deleteAll();
}

TEST (NoteReceiverOnPorts, ReceiversComeAndGoWhileNotesArrive)
{
    qzmiditest::ScopedVirtualMidi virt;
    const auto instrument = qzmiditest::openInstrumentPorts (virt);
    ASSERT_TRUE (instrument.opened);
    const auto& ports = instrument.ports;
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();

    // The input thread calls the port layer's listeners while receivers of a derived type are
    // being built and taken down on the message thread.
    std::atomic<bool> stop { false };
    std::thread player ([&]
    {
        while (! stop)
        {
            virt.backend->deliver (ports.sourceIndex, { 0x90, 60, 100 });
            std::this_thread::yield();
        }
    });

    constexpr int rounds = 200;
    int heard = 0;
    for (int i = 0; i < rounds; ++i)
    {
        x40893_midi::NoteOnOffReceiver receiver;
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        // Each newly built receiver must hear at least one note within 10 s, proving it joined the
        // port layer while the input thread was calling listeners.
        while (receiver.getNumQueuedEvents() == 0 && juce::Time::getMillisecondCounter() < end)
            std::this_thread::yield();
        heard += receiver.getNumQueuedEvents() > 0 ? 1 : 0;
    }

    stop = true;
    player.join();
    EXPECT_EQ (rounds, heard);

    juce::DeletedAtShutdown::deleteAll();
}

TEST (NoteReceiverOnPorts, ClosingThePortsReleasesHeldNotesAndTheNextPortsAreHeard)
{
    qzmiditest::ScopedVirtualMidi virt;
    const auto instrument = qzmiditest::openInstrumentPorts (virt);
    ASSERT_TRUE (instrument.opened);
    const auto& ports = instrument.ports;
    auto* manager = Singleton<midi::MidiDeviceManager>::getInstance();

    std::memset (noteOnFlags, 0, sizeof (noteOnFlags));
    NoteLog log;
    {
        x40893_midi::NoteOnOffReceiver receiver;
        receiver.addListener (&log);

        virt.backend->deliver (ports.sourceIndex, { 0x90, 64, 100 });
        ASSERT_TRUE (qzmiditest::pumpUntil ([&] { return noteOnFlags[64] == 1; }));

        // The note-off never comes: the ports close first.
        log.notes.clear();
        // Closing the ports releases held notes at once, without pumping: flag 64 is cleared and
        // the listener is told 64.
        manager->closePorts();
        EXPECT_EQ (0, noteOnFlags[64]);
        EXPECT_EQ (std::vector<int> { 64 }, log.notes);

        // The receiver built before the ports closed must still hear the reopened ports.
        ASSERT_TRUE (manager->openPorts());
        virt.backend->deliver (ports.sourceIndex, { 0x90, 65, 100 });
        EXPECT_TRUE (qzmiditest::pumpUntil ([&] { return noteOnFlags[65] == 1; }));
        receiver.removeListener (&log);
    }

    juce::DeletedAtShutdown::deleteAll();
}
