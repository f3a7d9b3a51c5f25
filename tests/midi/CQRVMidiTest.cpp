/*
 * Tests the CQRVMidi port layer against a virtual MIDI back end that is installed fresh for each
 * test. The fixture adds one instrument whose destination callback records every message written
 * to it, creates the client and registers a RecordingListener. Each test then feeds bytes into the
 * instrument's source, or sends through the output, and compares the listener's event strings
 * ("S:", "X:", "R:", "T:", "C") or the recorded bytes with what is expected. One test installs its
 * own back end whose source connection blocks on demand, to check that sends go on while an input
 * is being opened. The last two tests cover the status-to-length table and the copying of
 * CQRVMidiMessage.
 */
#include "CQRVMidiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

using namespace qzmiditest;

namespace
{

// One parsing scenario: every entry of packets is delivered as a separate packet, in order, and
// expected lists the listener events that must follow.
struct PacketCase
{
    const char* name;
    std::vector<Bytes> packets;
    std::vector<std::string> expected;   // S/X/R events in order
};

// Each test gets its own back end, instrument, listener and port object, so no parser or listener
// state carries over between tests.
class CQRVMidiPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback can run on whichever thread the back end writes from, so it appends under
        // lock; receivedMessages takes a copy under the same lock.
        instrument = virt.backend->addInstrument ("parvoline qz", [this] (const Bytes& m)
        {
            std::lock_guard<std::mutex> g (lock);
            received.push_back (m);
        });
        // The client must exist before any port opens; OpeningAndClosingPorts shows that openInput
        // and openOutput fail without one.
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        midi.addListener (&listener);
    }

    // Drops events that are exactly "C", so a case compares only what the port reported; a "C?"
    // from nonzero setup-change arguments would still be kept.
    std::vector<std::string> withoutSetupChanges() const
    {
        std::vector<std::string> result;
        for (auto& e : listener.events())
            if (e != "C")
                result.push_back (e);
        return result;
    }

    std::vector<Bytes> receivedMessages()
    {
        std::lock_guard<std::mutex> g (lock);
        return received;
    }

    ScopedVirtualMidi virt;
    // Holds the sourceIndex and destinationIndex that addInstrument returned; the tests open ports
    // by these indices.
    platform::MidiVirtualBackend::Instrument instrument {};
    RecordingListener listener;
    // Declared after virt and listener, so it is destroyed before both; the port goes away before
    // the listener it points to and before the back end is reset.
    CQRVMidi midi;
    std::mutex lock;
    std::vector<Bytes> received;
};

} // namespace

TEST_F (CQRVMidiPortTest, PacketsBecomeMessages)
{
    // Worked example, "clock inside System Exclusive": F8 is reported at once as a short message,
    // "R:5" counts all five bytes including the F8, and the finished dump leaves it out. In "note
    // alone", 90 3C never gets its third byte, so the trailing F6 discards it and the case expects
    // nothing.
    const std::vector<PacketCase> cases = {
        { "two notes in one packet", { { 0x90, 0x3C, 0x40, 0x80, 0x3C, 0x00 } }, { "S:90 3C 40", "S:80 3C 00" } },
        { "leading data bytes skipped", { { 0x3C, 0x40, 0x90, 0x3C, 0x40 } }, { "S:90 3C 40" } },
        { "running status", { { 0x90, 0x3C, 0x40, 0x3E, 0x00 } }, { "S:90 3C 40", "S:90 3E 00" } },
        { "note cut between packets", { { 0x90, 0x3C }, { 0x40 } }, { "S:90 3C 40" } },
        { "program change", { { 0xC0, 0x05, 0xF6 } }, { "S:C0 05", "S:F6" } },
        { "clock inside System Exclusive", { { 0xF0, 0x01, 0xF8, 0x02, 0xF7 } }, { "S:F8", "R:5", "X:F0 01 02 F7" } },
        { "active sensing does not cut a dump", { { 0xF0, 0x01, 0xFE, 0x02, 0xF7 } }, { "S:FE", "R:5", "X:F0 01 02 F7" } },
        { "status byte cuts a dump", { { 0xF0, 0x01, 0xFE, 0x90, 0x3C, 0x40 } }, { "S:FE", "S:90 3C 40" } },
        { "two dumps in one packet", { { 0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7 } }, { "R:3", "X:F0 01 F7", "R:3", "X:F0 02 F7" } },
        { "empty dump", { { 0xF0, 0xF7 } }, { "R:2", "X:F0 F7" } },
        { "dump over three packets", { { 0x90, 0x3C, 0x40, 0xF0, 0x01 }, { 0x02, 0x03 }, { 0x04, 0xF7, 0x80, 0x3C, 0x00 } },
          { "S:90 3C 40", "R:2", "R:2", "R:2", "X:F0 01 02 03 04 F7", "S:80 3C 00" } },
        { "new dump at the start of a packet replaces an unfinished one", { { 0xF0, 0x01 }, { 0xF0, 0x02, 0xF7 } },
          { "R:2", "R:3", "X:F0 02 F7" } },
        { "unfinished dump cut in the next packet", { { 0xF0, 0x01, 0x02 }, { 0xB0, 0x07, 0x64 } }, { "R:3", "S:B0 07 64" } },
        { "second F0 inside a packet starts a new dump", { { 0xF0, 0x01, 0x02, 0xF0, 0x03, 0xF7 } }, { "R:3", "X:F0 03 F7" } },
        { "second F0 inside a later packet starts a new dump", { { 0xF0, 0x01 }, { 0x02, 0xF0, 0x03, 0xF7 } },
          { "R:2", "R:3", "X:F0 03 F7" } },
        { "real-time bytes inside a dump over packets", { { 0xF0, 0x01, 0xF8 }, { 0xFA, 0x02, 0xFC, 0xF7 } },
          { "S:F8", "R:3", "S:FA", "S:FC", "R:4", "X:F0 01 02 F7" } },
        { "note alone, then another status", { { 0x90, 0x3C } }, {} },
        { "running status over packets", { { 0xB0, 0x07, 0x64 }, { 0x0A, 0x40 } }, { "S:B0 07 64", "S:B0 0A 40" } },
    };

    ASSERT_TRUE (midi.openInput (instrument.sourceIndex));

    for (auto& c : cases)
    {
        // Cleared per case so that each case's events are compared on their own.
        listener.clear();
        for (auto& p : c.packets)
            virt.backend->deliver (instrument.sourceIndex, p);
        // Leave nothing behind for the next case.
        virt.backend->deliver (instrument.sourceIndex, { 0xF6 });

        // F6 is a one-byte status: it ends running status and any unfinished note or dump. So
        // every case must end with "S:F6", which is removed before the comparison.
        auto events = withoutSetupChanges();
        ASSERT_FALSE (events.empty()) << c.name;
        EXPECT_EQ (events.back(), "S:F6") << c.name;
        events.pop_back();
        EXPECT_EQ (events, c.expected) << c.name;
    }

    // lastSender keeps the CQRVMidi pointer from the most recent callback; it must be the port
    // under test.
    EXPECT_EQ (listener.lastSender, &midi);
}

TEST_F (CQRVMidiPortTest, OverlongDumpIsDroppedAndCollectingResumesAtTheNextF0)
{
    constexpr size_t cap = CSysExBuffer::maxSize;
    // Builds a dump of exactly size bytes: F0 first, F7 last and 0x11 filler between, so no filler
    // byte is a status.
    auto makeDumpOfSize = [] (size_t size)
    {
        Bytes dump (size, 0x11);
        dump.front() = 0xF0;
        dump.back() = 0xF7;
        return dump;
    };

    ASSERT_TRUE (midi.openInput (instrument.sourceIndex));
    // The same splitter is used for every delivery in this test, so the kept dump and the overlong
    // ones are cut into packets the same way.
    const auto splitter = platform::MidiPacketSplitter::fixed (4096);

    // Exactly at the cap: kept.
    virt.backend->deliver (instrument.sourceIndex, makeDumpOfSize (cap), splitter);
    // Text length check: "X:" adds 2 characters, and each byte adds two hex digits plus a space
    // except the first. For cap 3, "F0 11 F7" is 8 characters, which is 3*3-1.
    ASSERT_EQ (listener.count ('X'), 1);
    EXPECT_EQ (listener.messages()[0].size(), 2 + cap * 3 - 1);   // "X:" and the hex text

    struct Case { const char* name; Bytes tail; std::vector<std::string> expected; };
    const std::vector<Case> cases = {
        { "ended by its F7", { 0xF7, 0xF0, 0x05, 0xF7 }, { "X:F0 05 F7" } },
        { "stray data and F7 after the cut", { 0x01, 0x02, 0xF7, 0x03, 0xF0, 0x05, 0xF7 }, { "X:F0 05 F7" } },
        { "real-time byte still passes", { 0x01, 0xF8, 0x02, 0xF7, 0xF0, 0x05, 0xF7 }, { "S:F8", "X:F0 05 F7" } },
        { "cut by a note", { 0x01, 0x90, 0x3C, 0x40 }, { "S:90 3C 40" } },
        { "a new F0 inside the skipped part", { 0x01, 0xF0, 0x06, 0xF7 }, { "X:F0 06 F7" } },
    };

    for (auto& c : cases)
    {
        listener.clear();
        // makeDumpOfSize(cap+1) with its F7 popped leaves F0 and cap-1 filler bytes. Every tail
        // then pushes the dump past cap bytes, even the first, whose F7 would make it cap+1 bytes
        // long.
        Bytes stream = makeDumpOfSize (cap + 1);
        stream.pop_back();
        stream.insert (stream.end(), c.tail.begin(), c.tail.end());
        virt.backend->deliver (instrument.sourceIndex, stream, splitter);
        EXPECT_EQ (listener.messages(), c.expected) << c.name;
    }
}

TEST_F (CQRVMidiPortTest, AnyCutOfTheStreamGivesTheSameMessages)
{
    // The dump is 7 header bytes, 3000 filler bytes and F7, so 3008 bytes. The mask 0x7F keeps
    // every filler byte below 0x80, so none is read as a status.
    Bytes dump { 0xF0, 0x7D, 0x30, 0x01, 0x51, 0x01, 0x4C };
    for (int i = 0; i < 3000; ++i)
        dump.push_back ((uint8_t) ((i * 37) & 0x7F));
    dump.push_back (0xF7);

    // Running status: 3E 41 and 3C 00 reuse status 90, which gives three note messages.
    Bytes stream { 0x90, 0x3C, 0x40, 0x3E, 0x41, 0x3C, 0x00 };   // running status
    stream.insert (stream.end(), dump.begin(), dump.begin() + 1000);
    stream.push_back (0xF8);                                       // clock in the middle of the dump
    stream.insert (stream.end(), dump.begin() + 1000, dump.end());
    stream.insert (stream.end(), { 0xB0, 0x07, 0x64, 0xFE, 0xC0, 0x02, 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7, 0xE0, 0x00, 0x40 });

    // The clock placed after the dump's first 1000 bytes is expected before the dump itself,
    // because real-time bytes are reported as they arrive.
    const std::vector<std::string> expected = {
        "S:90 3C 40", "S:90 3E 41", "S:90 3C 00", "S:F8", "X:" + hex (dump), "S:B0 07 64", "S:FE", "S:C0 02",
        "X:F0 7E 7F 06 01 F7", "S:E0 00 40"
    };

    ASSERT_TRUE (midi.openInput (instrument.sourceIndex));

    std::vector<std::pair<std::string, platform::MidiPacketSplitter>> splits = {
        { "whole", platform::MidiPacketSplitter::whole() },
        { "one byte", platform::MidiPacketSplitter::fixed (1) },
        { "seven bytes", platform::MidiPacketSplitter::fixed (7) },
        { "256 bytes", platform::MidiPacketSplitter::fixed (256) },
    };
    // Eight seeded random splittings are added to the fixed ones; every splitting must give the
    // same messages.
    for (uint32_t seed = 1; seed <= 8; ++seed)
        splits.push_back ({ "random " + std::to_string (seed), platform::MidiPacketSplitter::random (seed, 1 + seed * 13) });

    for (auto& s : splits)
    {
        listener.clear();
        virt.backend->deliver (instrument.sourceIndex, stream, s.second);
        EXPECT_EQ (listener.messages(), expected) << s.first;

        // Every byte of the dump, real-time byte included, was reported as received once.
        int receivedBytes = 0;
        for (auto& e : listener.events())
            if (e[0] == 'R')
                receivedBytes += std::stoi (e.substr (2));
        // 3008 dump bytes, plus 1 for the F8 inside the dump (as "R:5" shows in the packet cases),
        // plus the 6 bytes of F0 7E 7F 06 01 F7 gives 3015.
        EXPECT_EQ (receivedBytes, (int) dump.size() + 1 + 6) << s.first;
    }
}

TEST_F (CQRVMidiPortTest, OpeningAndClosingPorts)
{
    // The fixture's instrument is the only source and destination, so index 1 is already out of
    // range.
    const int sources = CQRVMidi::getNumInputs();
    const int destinations = CQRVMidi::getNumOutputs();
    ASSERT_EQ (sources, 1);
    ASSERT_EQ (destinations, 1);

    // An out-of-range or negative index fails and leaves both ports closed.
    EXPECT_FALSE (midi.openInput (sources));
    EXPECT_FALSE (midi.openInput (-1));
    EXPECT_FALSE (midi.openOutput (destinations));
    EXPECT_FALSE (midi.isInputOpen());
    EXPECT_FALSE (midi.isOutputOpen());

    ASSERT_TRUE (midi.openInput (0));
    // A second open of an already open port fails: there is at most one input and one output.
    EXPECT_FALSE (midi.openInput (0));
    ASSERT_TRUE (midi.openOutput (0));
    EXPECT_FALSE (midi.openOutput (0));

    EXPECT_EQ (virt.backend->getClientName(), "MidiDevice");
    EXPECT_EQ (virt.backend->getInputPortNames (0), juce::StringArray ("QRVMidiInPort"));
    EXPECT_EQ (virt.backend->getOutputPortNames (0), juce::StringArray ("QRVMidiOutPort"));

    // Half a dump, then the port is closed and opened again: the half is forgotten.
    virt.backend->deliver (0, { 0xF0, 0x01, 0x02 });
    // Closing the input removes its connection, so the rest of the half dump reaches no one and
    // deliver returns 0.
    midi.closeInput();
    EXPECT_EQ (virt.backend->getNumConnections (0), 0);
    EXPECT_EQ (virt.backend->deliver (0, { 0x03, 0xF7 }), 0);

    ASSERT_TRUE (midi.openInput (0));
    listener.clear();
    // After reopening, the half dump is gone: 04 is a stray data byte and is skipped, F7 alone
    // comes out as "S:F7", and the next dump arrives whole.
    virt.backend->deliver (0, { 0x04, 0xF7, 0xF0, 0x05, 0xF7 });
    EXPECT_EQ (listener.messages(), (std::vector<std::string> { "S:F7", "X:F0 05 F7" }));

    midi.closeOutput();
    EXPECT_TRUE (virt.backend->getOutputPortNames (0).isEmpty());

    // Without a client nothing opens.
    EXPECT_TRUE (midi.disposeClient());
    EXPECT_FALSE (midi.isInputOpen());
    EXPECT_FALSE (midi.openInput (0));
    EXPECT_FALSE (midi.openOutput (0));
    EXPECT_TRUE (midi.createClient ("MidiDevice"));
    EXPECT_FALSE (midi.createClient ("MidiDevice"));
    EXPECT_FALSE (CQRVMidi().createClient (nullptr));
}

TEST_F (CQRVMidiPortTest, DisplayNames)
{
    virt.backend->addSource ("Other Synth", "Port 2");
    // Names take the form "<device> - <port>"; the instrument's source port is "MIDI OUT" and its
    // destination port is "MIDI IN". An out-of-range or negative index gives an empty String.
    EXPECT_EQ (CQRVMidi::getInputName (0), "parvoline qz - MIDI OUT");
    EXPECT_EQ (CQRVMidi::getInputName (1), "Other Synth - Port 2");
    EXPECT_EQ (CQRVMidi::getOutputName (0), "parvoline qz - MIDI IN");
    EXPECT_EQ (CQRVMidi::getInputDeviceName (1), "Other Synth");
    EXPECT_EQ (CQRVMidi::getInputName (2), juce::String());
    EXPECT_EQ (CQRVMidi::getOutputName (-1), juce::String());

    // A device without a name still shows the separator, as the stored preferences expect.
    virt.backend->addDestination ({}, "Bus 1");
    EXPECT_EQ (CQRVMidi::getOutputName (1), " - Bus 1");
}

TEST_F (CQRVMidiPortTest, SendingWholeMessages)
{
    // Nine bytes long, hence the "T:9" report.
    const Bytes dump { 0xF0, 0x7D, 0x30, 0x01, 0x51, 0x01, 0x10, 0x7F, 0xF7 };

    // No output: nothing goes anywhere.
    midi.send (dump.data(), (int) dump.size());
    // Without an open output, send drops the message and reports nothing.
    EXPECT_TRUE (receivedMessages().empty());

    ASSERT_TRUE (midi.openOutput (instrument.destinationIndex));
    midi.send (dump.data(), (int) dump.size());

    // The send waited for this message's completion.
    EXPECT_EQ (receivedMessages(), std::vector<Bytes> { dump });
    // The sent report may arrive after send returns, so waitFor rechecks the count each time the
    // listener changes, for up to ten seconds.
    EXPECT_TRUE (listener.waitFor ([&] { return listener.count ('T') == 1; }));
    EXPECT_EQ (listener.events().back(), "T:9");

    // Short messages take the length their status calls for; data without status is not sent.
    const Bytes note { 0x90, 0x3C, 0x40, 0x7F };
    const Bytes programChange { 0xC3, 0x05, 0x06 };
    const Bytes noStatus { 0x3C, 0x40 };
    // Trace: the 4-byte note goes out as 3 bytes, the 3-byte program change as 2 bytes, and
    // noStatus not at all. Zero lengths and null go out as nothing. Two note bytes go out as 90 3C
    // 00. The last dump arrives after all of these.
    midi.send (note.data(), (int) note.size());
    midi.send (programChange.data(), (int) programChange.size());
    midi.send (noStatus.data(), (int) noStatus.size());
    midi.send (note.data(), 0);                   // empty: nothing at all
    midi.send (dump.data(), 0);
    midi.send (nullptr, 3);
    midi.send (note.data(), 2);                   // a cut note goes out whole, the rest as 0
    midi.send (dump.data(), (int) dump.size());   // queued behind them, in order

    EXPECT_EQ (receivedMessages(), (std::vector<Bytes> { dump, { 0x90, 0x3C, 0x40 }, { 0xC3, 0x05 }, { 0x90, 0x3C, 0x00 }, dump }));
}

TEST_F (CQRVMidiPortTest, SlowSendReturnsBeforeItsCompletion)
{
    // Slows writes to the instrument's destination so that the bounded wait inside send ends
    // before the dump arrives.
    virt.backend->setWriteDelay (instrument.destinationIndex, 3000);
    ASSERT_TRUE (midi.openOutput (instrument.destinationIndex));

    const Bytes dump { 0xF0, 0x7D, 0x01, 0xF7 };
    midi.send (dump.data(), (int) dump.size());

    // The wait is bounded: the message is still on its way when send returns.
    EXPECT_TRUE (receivedMessages().empty());
    EXPECT_EQ (listener.count ('T'), 0);

    // Closing drops it without reporting it as sent.
    midi.closeOutput();
    EXPECT_TRUE (receivedMessages().empty());
    EXPECT_EQ (listener.count ('T'), 0);
}

TEST_F (CQRVMidiPortTest, SendersOnSeveralThreadsNeverInterleave)
{
    ASSERT_TRUE (midi.openOutput (instrument.destinationIndex));

    // Each message is F0 7D t i, then 1+(i*31+t*7)%300 bytes equal to t, then F7. For t=1 and i=2
    // that is 70 filler bytes, 75 bytes in all.
    constexpr int perThread = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
    {
        threads.emplace_back ([this, t]
        {
            for (int i = 0; i < perThread; ++i)
            {
                Bytes m { 0xF0, 0x7D, (uint8_t) t, (uint8_t) i };
                m.insert (m.end(), (size_t) (1 + (i * 31 + t * 7) % 300), (uint8_t) t);
                m.push_back (0xF7);
                midi.send (m.data(), (int) m.size());
            }
        });
    }
    for (auto& t : threads)
        t.join();

    const auto all = receivedMessages();
    ASSERT_EQ ((int) all.size(), 3 * perThread);

    // next[t] checks that each thread's messages arrive in the order that thread sent them.
    int next[3] = {};
    for (auto& m : all)
    {
        ASSERT_GE (m.size(), 6u);
        const int t = m[2];
        EXPECT_EQ (m[3], next[t]++) << "order of thread " << t;
        // The length is recomputed from the index in m[3], and every inner byte must equal t; a
        // byte from another message inside would break either check.
        EXPECT_EQ (m.size(), (size_t) (1 + (m[3] * 31 + t * 7) % 300) + 5);
        for (size_t k = 4; k + 1 < m.size(); ++k)
            ASSERT_EQ (m[k], t) << "bytes of another message inside";
        EXPECT_EQ (m.back(), 0xF7);
    }
    // Every one of the 120 sends must also be reported as sent, possibly after the threads have
    // finished.
    EXPECT_TRUE (listener.waitFor ([&] { return listener.count ('T') == 3 * perThread; }));
}

TEST_F (CQRVMidiPortTest, ListenersAndSetupChanges)
{
    RecordingListener second;
    // Registering twice puts the listener in the list twice, and each removeListener takes out one
    // registration: 2 messages, then 3, then no more.
    midi.addListener (&second);
    midi.addListener (&second);
    ASSERT_TRUE (midi.openInput (0));

    virt.backend->deliver (0, { 0xF0, 0x01, 0xF7 });
    EXPECT_EQ (second.messages().size(), 2u);   // registered twice, called twice

    midi.removeListener (&second);
    virt.backend->deliver (0, { 0xF0, 0x02, 0xF7 });
    EXPECT_EQ (second.messages().size(), 3u);

    midi.removeListener (&second);
    midi.removeListener (&second);   // absent: nothing happens
    virt.backend->deliver (0, { 0xF0, 0x03, 0xF7 });
    EXPECT_EQ (second.messages().size(), 3u);
    EXPECT_EQ (listener.messages().size(), 3u);

    listener.clear();
    // Adding a device gives exactly one setup-change event, with zero arguments.
    virt.backend->addDestination ("New Device", "In");
    EXPECT_EQ (listener.events(), std::vector<std::string> { "C" });

    // After removeAllListeners, deliveries still parse but reach no listener.
    midi.removeAllListeners();
    virt.backend->deliver (0, { 0xF0, 0x04, 0xF7 });
    EXPECT_EQ (listener.messages().size(), 0u);
}

TEST_F (CQRVMidiPortTest, ListenersChangingTheListDuringACallDoNotBreakThePass)
{
    // Removes itself and `victim`, and adds `late`, from inside its call.
    struct Meddler : public RecordingListener
    {
        // Records first and then changes the list, so its own event is counted before it leaves.
        void onShortMessage (CQRVMidi* s, const CQRVMidiMessage& m) override
        {
            RecordingListener::onShortMessage (s, m);
            s->removeListener (this);
            s->removeListener (victim);
            s->addListener (late);
        }
        CQRVMidiListener* victim = nullptr;
        CQRVMidiListener* late = nullptr;
    };

    Meddler meddler;
    RecordingListener after, victim, late;
    meddler.victim = &victim;
    meddler.late = &late;
    midi.addListener (&meddler);
    midi.addListener (&after);
    midi.addListener (&victim);
    ASSERT_TRUE (midi.openInput (0));

    // One pass: after still runs although the listener before it left, victim is skipped because
    // it was removed mid-pass, and late waits for the next pass.
    virt.backend->deliver (0, { 0xF6 });
    EXPECT_EQ (listener.count ('S'), 1);
    EXPECT_EQ (meddler.count ('S'), 1);
    EXPECT_EQ (after.count ('S'), 1);    // not skipped when the one before it left
    EXPECT_EQ (victim.count ('S'), 0);   // removed during the pass: not called again
    EXPECT_EQ (late.count ('S'), 0);     // added during the pass: waits for the next one

    virt.backend->deliver (0, { 0xF6 });
    EXPECT_EQ (meddler.count ('S'), 1);
    EXPECT_EQ (after.count ('S'), 2);
    EXPECT_EQ (victim.count ('S'), 0);
    EXPECT_EQ (late.count ('S'), 1);
}

TEST_F (CQRVMidiPortTest, RemovedListenerIsNotCalledWhileAnotherThreadDelivers)
{
    ASSERT_TRUE (midi.openInput (0));
    std::atomic<bool> stop { false };
    // Keeps delivering notes on another thread while the main thread adds and removes listeners.
    std::thread feeder ([&]
    {
        while (! stop)
            virt.backend->deliver (0, { 0x90, 0x3C, 0x40 });
    });

    for (int i = 0; i < 200; ++i)
    {
        RecordingListener temporary;
        midi.addListener (&temporary);
        midi.removeListener (&temporary);
        // Once removeListener has returned, no more events may arrive, even after a yield;
        // temporary is destroyed at the end of each iteration.
        const auto seen = temporary.events().size();
        std::this_thread::yield();
        EXPECT_EQ (temporary.events().size(), seen);
    }

    stop = true;
    feeder.join();
}

namespace
{
// Virtual ports whose sources take as long to connect as the test wants, like a back end
// that retries a connection or waits for its reader thread.
class SlowToConnectBackend : public platform::MidiVirtualBackend
{
public:
    // Marks itself held and blocks until release is called; the scoped lock is dropped before the
    // base class connects, so release and waitUntilHeld never wait on it.
    bool connectSource (int index, const juce::String& portName,
                        const std::shared_ptr<platform::MidiInputConnection>& connection) override
    {
        {
            std::unique_lock<std::mutex> l (m);
            held = true;
            cv.notify_all();
            cv.wait (l, [this] { return released; });
        }
        return MidiVirtualBackend::connectSource (index, portName, connection);
    }

    // Waits up to ten seconds until a connectSource call is blocked; false if none arrives.
    bool waitUntilHeld()
    {
        std::unique_lock<std::mutex> l (m);
        return cv.wait_for (l, std::chrono::seconds (10), [this] { return held; });
    }

    void release()
    {
        std::lock_guard<std::mutex> l (m);
        released = true;
        cv.notify_all();
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool held = false, released = false;
};
} // namespace

TEST (CQRVMidiPortLock, SendersGoOnWhileAPortIsBeingOpened)
{
    // Uses its own back end rather than ScopedVirtualMidi, so the back end is reset by hand, after
    // the inner scope has destroyed midi.
    auto backend = std::make_shared<SlowToConnectBackend>();
    std::mutex lock;
    std::vector<Bytes> received;
    const auto instrument = backend->addInstrument ("parvoline qz", [&] (const Bytes& message)
    {
        std::lock_guard<std::mutex> g (lock);
        received.push_back (message);
    });
    platform::MidiSystem::setBackend (backend);

    {
        CQRVMidi midi;
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        ASSERT_TRUE (midi.openOutput (instrument.destinationIndex));

        std::atomic<bool> opened { false };
        std::thread opener ([&] { opened = midi.openInput (instrument.sourceIndex); });
        // Ensures the opener is stuck inside connectSource before the sender starts.
        ASSERT_TRUE (backend->waitUntilHeld());

        // While the input is still being connected, a dump goes out and the ports can be asked about.
        std::mutex doneLock;
        std::condition_variable doneChanged;
        // inputOpen starts true, so the later false check passes only if the sender really ran and
        // wrote it.
        bool sent = false, outputOpen = false, inputOpen = true;
        std::thread sender ([&]
        {
            const Bytes dump { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x40, 0x01, 0xF7 };
            midi.send (dump.data(), (int) dump.size());
            const bool out = midi.isOutputOpen(), in = midi.isInputOpen();
            std::lock_guard<std::mutex> g (doneLock);
            sent = true;
            outputOpen = out;
            inputOpen = in;
            doneChanged.notify_all();
        });

        {
            std::unique_lock<std::mutex> l (doneLock);
            // A five-second bound: the send must finish while the open is still blocked.
            EXPECT_TRUE (doneChanged.wait_for (l, std::chrono::seconds (5), [&] { return sent; }))
                << "the send waited for a port being opened";
        }
        EXPECT_TRUE (outputOpen);
        EXPECT_FALSE (inputOpen);   // not published before it is connected

        backend->release();
        sender.join();
        opener.join();
        EXPECT_TRUE (opened.load());
        EXPECT_TRUE (midi.isInputOpen());
        // Once the blocked open completes, the input is published and a further open still fails.
        EXPECT_FALSE (midi.openInput (instrument.sourceIndex));   // still one input at most

        std::lock_guard<std::mutex> g (lock);
        // The dump sent during the open reached the instrument exactly once.
        EXPECT_EQ (1u, received.size());
    }

    platform::MidiSystem::setBackend (nullptr);
}

TEST (CQRVMidiMessageTest, LengthsByStatusByte)
{
    // Expected lengths: channel messages by high nibble (C0 and D0 take 2 bytes, the others 3),
    // system common bytes each their own length, and real-time bytes 1.
    const std::vector<std::pair<unsigned, int>> table = {
        { 0x80, 3 }, { 0x9F, 3 }, { 0xBF, 3 }, { 0xC0, 2 }, { 0xDF, 2 }, { 0xE0, 3 }, { 0xEF, 3 },
        { 0xF0, 3 }, { 0xF1, 2 }, { 0xF2, 3 }, { 0xF3, 2 }, { 0xF4, 3 }, { 0xF5, 3 },
        { 0xF6, 1 }, { 0xF7, 1 }, { 0xF8, 1 }, { 0xFE, 1 }, { 0xFF, 1 }
    };
    for (auto& [status, length] : table)
        EXPECT_EQ (CQRVMidi::getMessageLength (status), length) << std::hex << status;
}

TEST (CQRVMidiMessageTest, CopiesOwnTheirBytes)
{
    Bytes bytes { 0xF0, 0x01, 0xF7 };
    // a copies the bytes, so changing bytes afterwards leaves the stored copy unchanged.
    CQRVMidiMessage a (bytes.data(), 3);
    bytes[1] = 0x55;
    CQRVMidiMessage b (a);
    CQRVMidiMessage c;
    c = b;
    a = CQRVMidiMessage();

    EXPECT_TRUE (a.isEmpty());
    EXPECT_EQ (b.toVector(), (Bytes { 0xF0, 0x01, 0xF7 }));
    EXPECT_EQ (c.toVector(), b.toVector());
    // Copy assignment gives c its own storage rather than sharing b's pointer.
    EXPECT_NE (c.getData(), b.getData());
    // A null pointer with a nonzero length gives an empty message.
    EXPECT_TRUE (CQRVMidiMessage (nullptr, 5).isEmpty());
}
