/*
 * Tests the rules of the ALSA MIDI backend, mostly without needing a running sequencer. Short
 * messages go through an snd_midi_event encoder into sequencer events and are decoded back to the
 * same bytes. Input that is not one whole message is refused, and SysEx pieces are kept or dropped
 * depending on whether their start was seen. Further tests cover the chunk size taken from an
 * environment variable and which announcement events end a subscription. Each test builds its own
 * Coder, so parser state never carries from one test into another.
 */
#include "platform/MidiAlsaBackend.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using platform::MidiAlsaBackend;
using Bytes = std::vector<uint8_t>;

namespace
{

// Owns one encoder and one decoder parser for the length of a test and frees both when it goes out
// of scope.
struct Coder
{
    Coder()
    {
        // The encoder gets a 16-byte buffer, which is more than any three-byte short message
        // needs; the decoder is given none.
        EXPECT_EQ (snd_midi_event_new (16, &encoder), 0);
        EXPECT_EQ (snd_midi_event_new (0, &decoder), 0);
        // Turns running status off so every decoded message repeats its status byte; the repeated
        // decode at the end of the first test depends on this.
        snd_midi_event_no_status (decoder, 1);
    }

    ~Coder()
    {
        snd_midi_event_free (encoder);
        snd_midi_event_free (decoder);
    }

    snd_midi_event_t* encoder = nullptr;
    snd_midi_event_t* decoder = nullptr;
};

// The event points into data rather than holding its own bytes, so data must outlive the returned
// event.
snd_seq_event_t sysExPiece (Bytes& data)
{
    snd_seq_event_t ev;
    snd_seq_ev_clear (&ev);
    snd_seq_ev_set_sysex (&ev, (unsigned) data.size(), data.data());
    return ev;
}

} // namespace

TEST (MidiAlsaBackendRules, EveryShortMessageSurvivesEncodingAndDecodingWithItsStatus)
{
    Coder coder;
    // Covers every channel status, including a note-on with velocity zero that must stay a
    // note-on, plus system common and realtime bytes.
    const std::vector<Bytes> messages = {
        { 0x90, 0x3c, 0x40 }, { 0x90, 0x3c, 0x00 }, { 0x80, 0x3c, 0x00 }, { 0xa1, 0x01, 0x02 },
        { 0xb2, 0x07, 0x64 }, { 0xc5, 0x03 }, { 0xd0, 0x05 }, { 0xef, 0x00, 0x40 },
        { 0xf1, 0x12 }, { 0xf2, 0x01, 0x02 }, { 0xf3, 0x04 }, { 0xf6 }, { 0xf8 }, { 0xfa }, { 0xfe }, { 0xff },
    };

    for (auto& m : messages)
    {
        snd_seq_event_t ev;
        // The status byte is streamed on failure so a broken case can be identified.
        ASSERT_TRUE (MidiAlsaBackend::encodeMessage (coder.encoder, m.data(), m.size(), ev)) << (int) m[0];
        EXPECT_EQ (MidiAlsaBackend::decodeEvent (coder.decoder, ev), m) << (int) m[0];
    }

    // The same message twice still carries its status byte the second time.
    snd_seq_event_t ev;
    const Bytes note { 0x90, 0x40, 0x7f };
    ASSERT_TRUE (MidiAlsaBackend::encodeMessage (coder.encoder, note.data(), note.size(), ev));
    EXPECT_EQ (MidiAlsaBackend::decodeEvent (coder.decoder, ev), note);
    // Decoding the same event a second time must still give the full three bytes, because running
    // status was turned off.
    EXPECT_EQ (MidiAlsaBackend::decodeEvent (coder.decoder, ev), note);
}

TEST (MidiAlsaBackendRules, WhatIsNotOneWholeMessageIsRefusedAndLeavesNothingBehind)
{
    Coder coder;
    // Refused are: empty input, data bytes without a status, a note-on missing its last byte, one
    // byte too many, a lone F7, an undefined status F4, and a whole SysEx message.
    const std::vector<Bytes> refused = {
        {}, { 0x3c, 0x40 }, { 0x90, 0x3c }, { 0x90, 0x3c, 0x40, 0x80 }, { 0xf7 }, { 0xf4, 0x01, 0x02 },
        { 0xf0, 0x01, 0xf7 },   // System Exclusive goes out in pieces, never through the encoder
    };

    for (auto& m : refused)
    {
        snd_seq_event_t ev;
        EXPECT_FALSE (MidiAlsaBackend::encodeMessage (coder.encoder, m.data(), m.size(), ev)) << m.size();

        // An unfinished message before must not become part of the next one.
        const Bytes next { 0xc0, 0x05 };
        // After each refusal, a complete program change must encode and decode to exactly itself,
        // which proves that no partial bytes were left in the encoder.
        ASSERT_TRUE (MidiAlsaBackend::encodeMessage (coder.encoder, next.data(), next.size(), ev));
        EXPECT_EQ (MidiAlsaBackend::decodeEvent (coder.decoder, ev), next);
    }
}

TEST (MidiAlsaBackendRules, DecodingKeepsSysExPiecesAndSkipsWhatIsNotMidi)
{
    Coder coder;

    Bytes piece { 0x01, 0x02, 0x03 };   // a middle piece: neither F0 nor F7
    // A SysEx event that neither starts with F0 nor ends with F7 is returned unchanged.
    EXPECT_EQ (MidiAlsaBackend::decodeEvent (coder.decoder, sysExPiece (piece)), piece);

    snd_seq_event_t ev;
    snd_seq_ev_clear (&ev);
    ev.type = SND_SEQ_EVENT_CONTROL14;
    ev.data.control.param = 7;
    ev.data.control.value = 1000;
    // Value 1000 is 7 * 128 + 104, so it splits into MSB 7 on controller 7 and LSB 0x68 on
    // controller 7 + 32 = 0x27, both on channel 0 of the cleared event.
    EXPECT_EQ (MidiAlsaBackend::decodeEvent (coder.decoder, ev), (Bytes { 0xb0, 0x07, 0x07, 0xb0, 0x27, 0x68 }));

    snd_seq_ev_clear (&ev);
    ev.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;
    // A subscription notice carries no MIDI, so it decodes to nothing, and a null decoder gives
    // nothing as well.
    EXPECT_TRUE (MidiAlsaBackend::decodeEvent (coder.decoder, ev).empty());
    EXPECT_TRUE (MidiAlsaBackend::decodeEvent (nullptr, ev).empty());
}

TEST (MidiAlsaBackendRules, SysExPiecesWhoseStartWasNotSeenAreDropped)
{
    // lost means eventsLost is signalled just before the step; accepted is what accept must return
    // for that step.
    struct Step { bool sysEx; Bytes bytes; bool lost; bool accepted; };
    struct Case { const char* name; std::vector<Step> steps; };

    // The cases check four rules. A clock between pieces keeps the message going. Pieces with no
    // F0 before them are dropped until a fresh F0 arrives. After an overrun, the rest of the
    // message is dropped. A channel message ends the message, so any later piece is refused.
    const std::vector<Case> cases = {
        { "a message in three pieces, a clock between them",
          { { true, { 0xf0, 0x01 }, false, true }, { false, { 0xf8 }, false, true },
            { true, { 0x02, 0x03 }, false, true }, { true, { 0x04, 0xf7 }, false, true } } },
        { "pieces of a message begun before the port was connected",
          { { true, { 0x02, 0x03 }, false, false }, { true, { 0x04, 0xf7 }, false, false },
            { false, { 0x90, 0x3c, 0x40 }, false, true }, { true, { 0xf0, 0x05, 0xf7 }, false, true } } },
        { "an overrun in the middle of a message",
          { { true, { 0xf0, 0x01 }, false, true }, { true, { 0x02 }, true, false },
            { true, { 0x03, 0xf7 }, false, false }, { true, { 0xf0, 0x06, 0xf7 }, false, true } } },
        { "a channel message ends the message",
          { { true, { 0xf0, 0x01 }, false, true }, { false, { 0xb0, 0x07, 0x01 }, false, true },
            { true, { 0x02, 0xf7 }, false, false } } },
        { "empty events",
          { { true, {}, false, false }, { false, {}, false, false } } },
    };

    for (auto& c : cases)
    {
        MidiAlsaBackend::SysExPieceFilter filter;
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            auto& step = c.steps[i];
            if (step.lost)
                filter.eventsLost();
            EXPECT_EQ (filter.accept (step.sysEx, step.bytes), step.accepted) << c.name << ", step " << i;
        }
        // Every case ends either on F7 or on a refused piece, so the filter must be outside SysEx
        // afterwards.
        EXPECT_FALSE (filter.isInSysEx()) << c.name;
    }
}

TEST (MidiAlsaBackendRules, ChunkSizeStaysWithinWhatTheKernelAccepts)
{
    struct Case { const char* chunk; int expected; };
    // 4096 is accepted but 4097 is not, so 4096 is the largest value taken; too large and empty
    // values fall back to the default.
    const std::vector<Case> cases = {
        { "4096", 4096 }, { "16", 16 }, { "4097", MidiAlsaBackend::defaultChunkSize },
        { "1000000", MidiAlsaBackend::defaultChunkSize }, { "", MidiAlsaBackend::defaultChunkSize },
    };

    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    const char* previous = std::getenv (MidiAlsaBackend::chunkEnvironmentVariable);
    const std::string kept = previous != nullptr ? previous : "";

    for (auto& c : cases)
    {
        ::setenv (MidiAlsaBackend::chunkEnvironmentVariable, c.chunk, 1);
        // A fresh backend is built for each case so that it picks up the value that was just set.
        MidiAlsaBackend alsa;
        EXPECT_EQ (alsa.getChunkSize(), c.expected) << c.chunk;
    }

    if (previous != nullptr)
        ::setenv (MidiAlsaBackend::chunkEnvironmentVariable, kept.c_str(), 1);
    else
        ::unsetenv (MidiAlsaBackend::chunkEnvironmentVariable);
}

TEST (MidiAlsaBackendRules, WithoutASequencerNothingOpensAndClosingIsClean)
{
    // The test expects nothing to be available, so it only runs where no sequencer device exists.
    if (::access ("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sequencer";

    auto alsa = std::make_shared<MidiAlsaBackend>();
    EXPECT_FALSE (alsa->isAvailable());
    EXPECT_TRUE (alsa->getSources().empty());
    EXPECT_TRUE (alsa->getDestinations().empty());

    int delivered = 0;
    // The callback counts deliveries so the test can show that a closed connection passes nothing
    // on.
    auto connection = std::make_shared<platform::MidiInputConnection> ([&delivered] (const uint8_t*, size_t) { ++delivered; });
    EXPECT_FALSE (alsa->connectSource (0, "QRVMidiInPort", connection));
    EXPECT_FALSE (alsa->connectSource (0, "QRVMidiInPort", nullptr));
    EXPECT_EQ (alsa->openDestination (0, "QRVMidiOutPort"), nullptr);
    // A negative index also yields no destination.
    EXPECT_EQ (alsa->openDestination (-1, "QRVMidiOutPort"), nullptr);

    // Disconnecting what never connected (or nothing) closes it and breaks nothing.
    alsa->disconnectSource (nullptr);
    alsa->disconnectSource (connection);
    // After the disconnect the connection is closed, and the deliver call below must not reach the
    // callback.
    EXPECT_FALSE (connection->isOpen());
    const uint8_t clock = 0xf8;
    connection->deliver (&clock, 1);
    EXPECT_EQ (delivered, 0);

    // Dropping the only owner destroys the backend inside the test, so teardown without a
    // sequencer is exercised here.
    alsa.reset();
}

TEST (MidiAlsaBackendRules, AnnouncementsThatEndOurSubscriptionsMarkThePortLost)
{
    // Client and port are narrowed to unsigned char to fit the sequencer's address fields.
    auto address = [] (int client, int port)
    {
        snd_seq_addr_t a;
        a.client = (unsigned char) client;
        a.port = (unsigned char) port;
        return a;
    };
    auto announcement = [&] (int type, int client, int port)
    {
        snd_seq_event_t ev;
        snd_seq_ev_clear (&ev);
        ev.type = (snd_seq_event_type_t) type;
        ev.data.addr = address (client, port);
        return ev;
    };
    auto unsubscribed = [&] (snd_seq_addr_t sender, snd_seq_addr_t dest)
    {
        snd_seq_event_t ev;
        snd_seq_ev_clear (&ev);
        ev.type = SND_SEQ_EVENT_PORT_UNSUBSCRIBED;
        ev.data.connect.sender = sender;
        ev.data.connect.dest = dest;
        return ev;
    };

    // Our input port 130:2 hears the instrument's port 24:0; our output port 130:3 writes to 24:1.
    const auto source = address (24, 0), input = address (130, 2);
    const auto output = address (130, 3), destination = address (24, 1);

    struct Case { const char* what; snd_seq_event_t ev; bool endsInput, endsOutput; };
    // A client exit ends both subscriptions only when it is the instrument's client 24, while a
    // port exit ends only the subscription that uses that port.
    const Case cases[] = {
        { "the instrument's client exits",   announcement (SND_SEQ_EVENT_CLIENT_EXIT, 24, 0),   true,  true  },
        { "another client exits",            announcement (SND_SEQ_EVENT_CLIENT_EXIT, 25, 0),   false, false },
        { "its source port exits",           announcement (SND_SEQ_EVENT_PORT_EXIT, 24, 0),     true,  false },
        { "its destination port exits",      announcement (SND_SEQ_EVENT_PORT_EXIT, 24, 1),     false, true  },
        { "a port of ours exits",            announcement (SND_SEQ_EVENT_PORT_EXIT, 130, 2),    false, false },
        { "a port starts",                   announcement (SND_SEQ_EVENT_PORT_START, 24, 0),    false, false },
        { "a client changes",                announcement (SND_SEQ_EVENT_CLIENT_CHANGE, 24, 0), false, false },
        { "our input is unsubscribed",       unsubscribed (source, input),                      true,  false },
        { "our output is unsubscribed",      unsubscribed (output, destination),                false, true  },
        { "someone else is unsubscribed",    unsubscribed (source, address (131, 0)),           false, false },
    };

    for (const auto& c : cases)
    {
        // The last argument is the remote port whose exit counts: the instrument's source for the
        // input and its destination for the output, never our own port.
        EXPECT_EQ (c.endsInput, MidiAlsaBackend::endsSubscription (c.ev, source, input, source)) << c.what;
        EXPECT_EQ (c.endsOutput, MidiAlsaBackend::endsSubscription (c.ev, output, destination, destination)) << c.what;
    }
}
