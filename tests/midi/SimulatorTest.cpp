/*
 * Checks the simulated instrument on its own by feeding it messages built by the application's
 * SysEx builder and recording what it sends back. Recorder replaces the simulator's send callback
 * so every reply lands in a mutex-guarded list. ask clears that list, hands one message to receive
 * and returns whatever arrived during the call; replies sent later, as with an injected delay, are
 * caught by waiting on the condition variable. ack and nak build the simulator's acknowledgement
 * and refusal messages on a given channel, which the tests compare against whole replies.
 */
#include "midi/protocol/SysExMessageBuilder.h"
#include "support/SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using qztest::SimulatedInstrument;
using x40893_midi::SysExMessageBuilder;
using Request = SimulatedInstrument::Request;
using Fault = SimulatedInstrument::Fault;
using Bytes = std::vector<uint8_t>;

namespace
{
    // Family number passed to every builder call; a different family is ignored by the simulator,
    // as IgnoresWhatIsNotForIt shows.
    constexpr int family = 0x151;

    struct Recorder
    {
        explicit Recorder (SimulatedInstrument& s) : sim (s)
        {
            // Runs on whichever thread the simulator replies from, so the push and the notify
            // happen under the lock.
            sim.send = [this] (Bytes m)
            {
                std::lock_guard<std::mutex> g (lock);
                replies.push_back (std::move (m));
                arrived.notify_all();
            };
        }

        // Only replies sent synchronously inside receive are returned; a delayed reply arrives
        // after this returns.
        std::vector<Bytes> ask (const Bytes& m)
        {
            {
                std::lock_guard<std::mutex> g (lock);
                replies.clear();
            }
            sim.receive (m);
            std::lock_guard<std::mutex> g (lock);
            return replies;
        }

        SimulatedInstrument& sim;
        std::mutex lock;
        std::condition_variable arrived;
        std::vector<Bytes> replies;
    };

    // The channel is ORed into byte 2 as in every request header; ack and nak differ only in byte
    // 6.
    Bytes ack (int channel = 0) { return { 0xF0, 0x7D, (uint8_t) (0x30 | channel), 0x00, 0x01, 0x51, 0x23, 0x00, 0xF7 }; }
    Bytes nak (int channel = 0) { return { 0xF0, 0x7D, (uint8_t) (0x30 | channel), 0x00, 0x01, 0x51, 0x24, 0x00, 0xF7 }; }
}

TEST (Simulator, AnswersTheDeviceSearchAndTheIdentityInquiry)
{
    SimulatedInstrument sim;
    sim.deviceChannel = 9;
    Recorder rec (sim);

    const auto search = rec.ask ({ 0xF0, 0x7D, 0x50, 0x00, 0x02, 0xF7 });
    ASSERT_EQ (1u, search.size());
    ASSERT_EQ (15u, search[0].size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x50, 0x01 }), Bytes (search[0].begin(), search[0].begin() + 4));
    EXPECT_EQ (0x02, search[0][5]) << "echoes the output number";
    EXPECT_EQ (0x51, search[0][6]);
    EXPECT_EQ (0x01, search[0][7]);

    // The broadcast inquiry, device ID 0x7F in the builder tests, is answered with 15 bytes.
    const auto identity = rec.ask (SysExMessageBuilder::identityInquiry());
    ASSERT_EQ (1u, identity.size());
    const auto& r = identity[0];
    ASSERT_EQ (15u, r.size());
    EXPECT_EQ ((Bytes { 0xF0, 0x7E, 0x09, 0x06, 0x02, 0x7D, 0x51, 0x01 }), Bytes (r.begin(), r.begin() + 8));
    EXPECT_EQ (0xF7, r.back());

    // Device ID 0x09 matches deviceChannel 9 and is answered; 0x03 is not, and the ignored inquiry
    // is not counted, so the identity count is 2: the broadcast and 0x09.
    EXPECT_EQ (1u, rec.ask ({ 0xF0, 0x7E, 0x09, 0x06, 0x01, 0xF7 }).size()) << "its own device ID";
    EXPECT_TRUE (rec.ask ({ 0xF0, 0x7E, 0x03, 0x06, 0x01, 0xF7 }).empty()) << "another device ID";
    EXPECT_EQ (2, sim.requestCount (Request::identity));
}

TEST (Simulator, ServesAndStoresTheLibrary)
{
    SimulatedInstrument sim;
    Recorder rec (sim);

    // Program 300 is answered with the simulator's own dump of it, 1181 bytes like a built program
    // dump; a request for program 500 is refused.
    const auto dump = rec.ask (SysExMessageBuilder::makeProgramRequest (0, family, 300));
    ASSERT_EQ (1u, dump.size());
    EXPECT_EQ (sim.makeProgramDump (300), dump[0]);
    EXPECT_EQ (1181u, dump[0].size());
    EXPECT_EQ (nak(), rec.ask (SysExMessageBuilder::makeProgramRequest (0, family, 500)).at (0));

    std::vector<juce::uint8> program (1024);
    for (size_t i = 0; i < program.size(); ++i)
        program[i] = (juce::uint8) (i ^ 0xA5);
    EXPECT_EQ (ack(), rec.ask (SysExMessageBuilder::makeProgramDump (0, family, 17, program.data())).at (0));
    EXPECT_EQ (0, std::memcmp (sim.programs[17].data(), program.data(), 1024));

    auto truncated = SysExMessageBuilder::makeProgramDump (0, family, 18, program.data());
    // Removes the byte just before the closing 0xF7, leaving the packed body one byte short.
    truncated.erase (truncated.end() - 2);
    EXPECT_EQ (nak(), rec.ask (truncated).at (0)) << "a dump of the wrong length is refused";

    const auto scale = rec.ask (SysExMessageBuilder::makeUserScaleRequest (0, family, 5));
    ASSERT_EQ (393u, scale.at (0).size());
    EXPECT_EQ (0x44, scale[0][6]);
    EXPECT_EQ (0x05, scale[0][7]);
    EXPECT_EQ (nak(), rec.ask (SysExMessageBuilder::makeUserOctaveRequest (0, family, 6)).at (0));

    std::vector<juce::uint8> notes (36, 0x11);
    EXPECT_EQ (ack(), rec.ask (SysExMessageBuilder::makeOctaveDump (0, family, 0x7F, notes.data())).at (0));
    EXPECT_EQ (0x11, sim.currentOctave[0]);

    // Favourites live in bytes 28 to 59 of the global data.
    std::vector<juce::uint8> global (sim.globalData.begin(), sim.globalData.end());
    // Favourite 3 sits two bytes per entry after offset 28, low byte first: 0xF3 + 0x01 * 256 =
    // 499.
    global[28 + 2 * 3] = 0xF3;
    global[29 + 2 * 3] = 0x01;
    EXPECT_EQ (ack(), rec.ask (SysExMessageBuilder::makeGlobalDataDump (0, family, global.data())).at (0));
    EXPECT_EQ (499, sim.getFavourite (3));
    const auto globalDump = rec.ask (SysExMessageBuilder::makeGlobalDataRequest (0, family));
    // 7 header bytes, 92 packed from 80 and 0xF7 make the 100-byte global dump.
    EXPECT_EQ (100u, globalDump.at (0).size());
}

TEST (Simulator, KeepsUserUnitSlots)
{
    SimulatedInstrument sim;
    Recorder rec (sim);

    // An empty slot is answered with a 10-byte reply echoing bank 4 and slot 15; slot 16 of bank 4
    // and slot 8 of bank 2 get a different reply, with 0x27 at byte 6.
    const auto empty = rec.ask (SysExMessageBuilder::makeUnitSlotStatusRequest (0, family, 4, 15));
    EXPECT_EQ ((Bytes { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x49, 0x04, 0x0F, 0xF7 }), empty.at (0));
    EXPECT_EQ (0x27, rec.ask (SysExMessageBuilder::makeUnitSlotStatusRequest (0, family, 4, 16)).at (0)[6]);
    EXPECT_EQ (0x27, rec.ask (SysExMessageBuilder::makeUnitSlotStatusRequest (0, family, 2, 8)).at (0)[6]);

    // 64 bytes from 0x80 upward, all with bit 7 set, so the stored record proves the packing was
    // undone.
    std::vector<juce::uint8> record (64);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = (juce::uint8) (0x80 + i);
    EXPECT_EQ (ack(), rec.ask (SysExMessageBuilder::makeUnitDataDump (0, family, 3, 2, record.data(), record.size())).at (0));
    EXPECT_EQ (Bytes (record.begin(), record.end()), sim.units[3][2].record);

    const auto occupied = rec.ask (SysExMessageBuilder::makeUnitSlotStatusRequest (0, family, 3, 2));
    // 10 header bytes, 37 packed bytes carrying the record's first 32, and 0xF7 make 48.
    ASSERT_EQ (48u, occupied.at (0).size());
    EXPECT_EQ (SimulatedInstrument::unpack (occupied[0].data() + 10, 37, 32), Bytes (record.begin(), record.begin() + 32));

    // Swapping moves the record from slot 2 to slot 7; clearing slot 7 then leaves neither
    // occupied.
    EXPECT_EQ (ack(), rec.ask (SysExMessageBuilder::makeUnitSlotSwap (0, family, 3, 2, 7)).at (0));
    EXPECT_TRUE (sim.units[3][7].occupied);
    EXPECT_FALSE (sim.units[3][2].occupied);
    EXPECT_EQ (ack(), rec.ask (SysExMessageBuilder::makeUnitSlotClear (0, family, 3, 7)).at (0));
    EXPECT_FALSE (sim.units[3][7].occupied);
}

TEST (Simulator, FaultsHitTheChosenOccurrenceOnly)
{
    SimulatedInstrument sim;
    Recorder rec (sim);
    // Occurrences count from 1: the 250th program request gets no reply and the 3rd (n == 2) gets
    // two, while every request, the silent one included, is counted.
    sim.injectFault (Request::programRequest, Fault::silent, 250);
    sim.injectFault (Request::programRequest, Fault::duplicate, 3);

    std::vector<int> silent;
    for (int n = 0; n < 300; ++n)
    {
        const auto replies = rec.ask (SysExMessageBuilder::makeProgramRequest (0, family, n));
        if (replies.empty())
            silent.push_back (n + 1);
        else
            ASSERT_EQ (n == 2 ? 2u : 1u, replies.size()) << "request " << n + 1;
    }
    EXPECT_EQ (std::vector<int> { 250 }, silent);
    EXPECT_EQ (300, sim.requestCount (Request::programRequest));

    sim.clearFaults();
    // Each fault is injected without an occurrence and seen in the next scale request: a reply one
    // byte short of 393, a number one higher than asked (2 gives 3), and 0x41 where byte 1 is
    // otherwise 0x7D.
    sim.injectFault (Request::scaleRequest, Fault::shortReply);
    EXPECT_EQ (392u, rec.ask (SysExMessageBuilder::makeUserScaleRequest (0, family, 0)).at (0).size());
    sim.injectFault (Request::scaleRequest, Fault::wrongNumber);
    EXPECT_EQ (0x03, rec.ask (SysExMessageBuilder::makeUserScaleRequest (0, family, 2)).at (0)[7]);
    sim.injectFault (Request::scaleRequest, Fault::foreign);
    EXPECT_EQ (0x41, rec.ask (SysExMessageBuilder::makeUserScaleRequest (0, family, 2)).at (0)[1]);
}

TEST (Simulator, IgnoresWhatIsNotForIt)
{
    SimulatedInstrument sim;
    sim.deviceChannel = 2;
    Recorder rec (sim);

    // Four messages are ignored: wrong channel, wrong family, another manufacturer ID and a
    // message that is not SysEx; the matching request afterwards is answered, and all five count
    // as received.
    EXPECT_TRUE (rec.ask (SysExMessageBuilder::makeGlobalDataRequest (3, family)).empty());
    EXPECT_TRUE (rec.ask (SysExMessageBuilder::makeGlobalDataRequest (2, 0x152)).empty());
    EXPECT_TRUE (rec.ask ({ 0xF0, 0x41, 0x10, 0x42, 0xF7 }).empty());
    EXPECT_TRUE (rec.ask ({ 0x90, 0x3C, 0x40 }).empty());
    EXPECT_EQ (4, sim.ignoredCount());
    EXPECT_EQ (1u, rec.ask (SysExMessageBuilder::makeGlobalDataRequest (2, family)).size());
    EXPECT_EQ (5u, sim.receivedMessages().size());
}

TEST (Simulator, DelaysOnItsOwnThreadWithoutAScheduler)
{
    SimulatedInstrument sim;
    Recorder rec (sim);
    // The delay fault postpones the global reply, so ask returns nothing and the test then waits
    // up to ten seconds on the condition variable for it.
    sim.injectFault (Request::globalRequest, Fault::delay, 0, 30);

    EXPECT_TRUE (rec.ask (SysExMessageBuilder::makeGlobalDataRequest (0, family)).empty()) << "not at once";

    std::unique_lock<std::mutex> g (rec.lock);
    ASSERT_TRUE (rec.arrived.wait_for (g, std::chrono::seconds (10), [&] { return ! rec.replies.empty(); }));
    EXPECT_EQ (100u, rec.replies[0].size());
}
