/*
 * Checks each MIDI exchange task (device inquiry, data receivers and transmitters, and user-unit
 * slot commands) against a SimulatedInstrument that can be made to misbehave in set ways. Most
 * tests run on VirtualClock, which is installed as the tasks' default clock. With it, a wait for a
 * missing reply ends at once at its deadline, and delayed replies are delivered in time order from
 * inside the task's wait. ExchangeBench joins one task at a time to the simulator: the task's
 * outlet feeds the simulator, and the simulator's send calls the task's deliver. The RealTime and
 * PortLayer tests use real threads, real time and the virtual MIDI backend instead.
 */
#include "midi/senders/CurrentProgramTransmitter.h"
#include "midi/senders/CurrentTuneOctTransmitter.h"
#include "midi/senders/CurrentTuneScaleTransmitter.h"
#include "midi/device/DeviceInquiry.h"
#include "midi/exchanges/GlobalDataReceiver.h"
#include "midi/exchanges/GlobalDataTransmitter.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/exchanges/ProgramDataReceiver.h"
#include "midi/exchanges/ProgramDataTransmitter.h"
#include "midi/exchanges/TuneOctDataReceiver.h"
#include "midi/exchanges/TuneOctDataTransmitter.h"
#include "midi/exchanges/TuneScaleDataReceiver.h"
#include "midi/exchanges/TuneScaleDataTransmitter.h"
#include "midi/exchanges/UserDelFXDataTransmitter.h"
#include "midi/exchanges/UserModFXDataTransmitter.h"
#include "midi/exchanges/UserOscDataReceiver.h"
#include "midi/exchanges/UserRevFXDataReceiver.h"
#include "midi/port/CQRVMidi.h"
#include "midi/port/CQRVMidiMessage.h"
#include "platform/MidiSystem.h"
#include "platform/MidiVirtualBackend.h"
#include "support/InstrumentOnPorts.h"
#include "support/SimulatedInstrument.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace x40893_midi;
using qztest::SimulatedInstrument;
using Request = SimulatedInstrument::Request;
using Fault = SimulatedInstrument::Fault;

namespace
{
    constexpr int family = 0x151;

    // Virtual time: a wait for a reply that is not there moves the clock on at once,
    // to the next scheduled delivery or to the end of the wait.
    class VirtualClock : public ExchangeClock
    {
    public:
        juce::uint32 getMillisecondCounter() override { return now; }

        // Never advances time while a message is already queued, so the task reads what it has
        // before any later delivery runs.
        void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override
        {
            if (! queue.isEmpty())
                return;

            // If the earliest scheduled action falls due within this wait, the clock jumps to that
            // action's time and runs it, which normally puts a reply in the queue; otherwise the
            // clock jumps to the deadline and the task sees a timeout. Example: with now at 100000
            // and a 5000 ms wait, an action due at 100020 leaves now at 100020; with nothing due,
            // now becomes 105000.
            const juce::uint32 until = now + (juce::uint32) milliseconds;
            if (! pending.empty() && pending.front().first <= until)
            {
                auto next = std::move (pending.front());
                pending.erase (pending.begin());
                // max keeps the clock from running backwards.
                now = std::max (now, next.first);
                next.second();
                return;
            }
            now = until;
        }

        // Keeps pending sorted by due time: the new action goes before the first entry due
        // strictly later, so actions due at the same time run in the order they were scheduled.
        void schedule (int delayMs, std::function<void()> action)
        {
            const juce::uint32 due = now + (juce::uint32) delayMs;
            auto it = std::find_if (pending.begin(), pending.end(), [due] (auto& p) { return p.first > due; });
            pending.insert (it, { due, std::move (action) });
        }

        juce::uint32 now = 100000;
        std::vector<std::pair<juce::uint32, std::function<void()>>> pending;
    };

    // One simulated instrument on a virtual clock; tasks are wired to it one at a time.
    class ExchangeBench
    {
    public:
        // Installed before any task is built, so every task made while the bench lives waits in
        // virtual time; sendLater turns the simulator's delayed replies into scheduled deliveries
        // on this clock.
        ExchangeBench()
        {
            MidiCommunicationTask::setDefaultClock (&clock);
            sim.sendLater = [this] (int delayMs, std::vector<uint8_t> m)
            {
                clock.schedule (delayMs, [this, m] { sim.send (m); });
            };
        }

        // Clears the default so no task built later refers to this bench's clock after the bench
        // is destroyed.
        ~ExchangeBench() { MidiCommunicationTask::setDefaultClock (nullptr); }

        // sim.send holds a reference to the task, so the simulator may send only while the most
        // recently attached task is alive; each test attaches a new task before using it.
        void attach (MidiCommunicationTask& task)
        {
            task.setFamilyCode (family);
            task.setOutlet ([this] (const juce::uint8* b, int n) { sim.receive (std::vector<uint8_t> (b, b + n)); });
            sim.send = [&task] (std::vector<uint8_t> m) { task.deliver (m.data(), m.size()); };
        }

        // Runs one exchange and notes how much virtual time it took.
        int run (const std::function<int (ExchangeBench&)>& exchange)
        {
            const auto start = clock.now;
            const int result = exchange (*this);
            elapsed = clock.now - start;
            return result;
        }

        SimulatedInstrument sim;
        VirtualClock clock;
        juce::uint32 elapsed = 0;
    };

    using Exchange = std::function<int (ExchangeBench&)>;

    // Each run builds a fresh task of the given type with no port, on the simulator's current
    // channel, and attaches it before making the call.
    template <typename Task, typename Call>
    Exchange with (Call call)
    {
        return [call] (ExchangeBench& b)
        {
            Task task (nullptr, b.sim.deviceChannel);
            b.attach (task);
            return call (task, b);
        };
    }

    // DeviceInquiry takes no channel, so it is built here rather than through with<>.
    const Exchange identity = [] (ExchangeBench& b)
    {
        DeviceInquiry task (nullptr);
        b.attach (task);
        return task.inquire();
    };
    const Exchange programReceive = with<ProgramDataReceiver> ([] (auto& t, auto&) { return t.receive (7); });
    const Exchange scaleReceive = with<TuneScaleDataReceiver> ([] (auto& t, auto&) { return t.receive (2); });
    const Exchange octaveReceive = with<TuneOctDataReceiver> ([] (auto& t, auto&) { return t.receive (4); });
    const Exchange globalReceive = with<GlobalDataReceiver> ([] (auto& t, auto&) { return t.receive(); });
    const Exchange programWrite = with<ProgramDataTransmitter> ([] (auto& t, auto&) { return t.transmit (9, x40893_data::ProgramData()); });
    const Exchange scaleWrite = with<TuneScaleDataTransmitter> ([] (auto& t, auto&) { return t.transmit (1, x40893_data::TuneScaleData()); });
    const Exchange octaveWrite = with<TuneOctDataTransmitter> ([] (auto& t, auto&) { return t.transmit (5, x40893_data::TuneOctData()); });
    const Exchange globalWrite = with<GlobalDataTransmitter> ([] (auto& t, auto&) { return t.transmit (juce::MemoryBlock (80, true)); });
    const Exchange currentProgram = with<CurrentProgramTransmitter> ([] (auto& t, auto&) { return t.transmit (x40893_data::ProgramData()); });
    const Exchange currentScale = with<CurrentTuneScaleTransmitter> ([] (auto& t, auto&) { return t.transmit (x40893_data::TuneScaleData()); });
    const Exchange currentOctave = with<CurrentTuneOctTransmitter> ([] (auto& t, auto&) { return t.transmit (x40893_data::TuneOctData()); });
    const Exchange unitStatus = with<UserOscDataReceiver> ([] (auto& t, auto&) { return t.receive (3); });
    const Exchange unitWrite = with<UserDelFXDataTransmitter> ([] (auto& t, auto&) { return t.write (5, juce::MemoryBlock (300, true)); });
    const Exchange unitClear = with<UserModFXDataTransmitter> ([] (auto& t, auto&) { return t.clear (7); });
    const Exchange unitSwap = with<UserModFXDataTransmitter> ([] (auto& t, auto&) { return t.swap (0, 3); });
}

TEST (CommunicationTask, EveryExchangeGivesItsCodeForEveryReply)
{
    struct Case
    {
        const char* what;
        Exchange exchange;
        Request request;
        Fault fault;
        int arg;
        int expected;
        int timeoutMs;   // the virtual time a timeout must have taken, 0 when no timeout
    };

    // Each case runs one exchange on a fresh bench with at most one fault, and arg is handed to
    // injectFault. For delay faults arg is the delay in ms: 4900 and 5100 bracket the 5000 ms
    // receive timeout, 2900 and 3100 bracket the 3000 ms write timeout, and 29000 falls under the
    // 30000 ms unit timeout. A reply from another maker or family ends an inquiry with
    // ErrorTargetDevice, but a receive ignores it and then times out.
    const Case cases[] = {
        { "identity", identity, Request::identity, Fault::none, 0, NoError, 0 },
        { "identity, silent", identity, Request::identity, Fault::silent, 0, ErrorTimeout, 3000 },
        { "identity, other family", identity, Request::identity, Fault::otherFamily, 0, ErrorTargetDevice, 0 },
        { "identity, other maker", identity, Request::identity, Fault::foreign, 0, ErrorTargetDevice, 0 },
        { "identity, 14 bytes", identity, Request::identity, Fault::shortReply, 0, ErrorTimeout, 3000 },

        { "program receive", programReceive, Request::programRequest, Fault::none, 0, NoError, 0 },
        { "program receive, NAK", programReceive, Request::programRequest, Fault::nak, 0, ErrorReceiveNakOnReceive, 0 },
        { "program receive, short dump", programReceive, Request::programRequest, Fault::shortReply, 0, ErrorMessageBroken, 0 },
        { "program receive, silent", programReceive, Request::programRequest, Fault::silent, 0, ErrorTimeout, 5000 },
        { "program receive, other maker", programReceive, Request::programRequest, Fault::foreign, 0, ErrorTimeout, 5000 },
        { "program receive, other family", programReceive, Request::programRequest, Fault::otherFamily, 0, ErrorTimeout, 5000 },
        { "program receive, 4.9 s late", programReceive, Request::programRequest, Fault::delay, 4900, NoError, 0 },
        { "program receive, 5.1 s late", programReceive, Request::programRequest, Fault::delay, 5100, ErrorTimeout, 5000 },
        { "program receive, another program", programReceive, Request::programRequest, Fault::wrongNumber, 0, ErrorTimeout, 5000 },
        { "program receive, unit error ignored", programReceive, Request::programRequest, Fault::unitError, 0, ErrorTimeout, 5000 },
        { "scale receive", scaleReceive, Request::scaleRequest, Fault::none, 0, NoError, 0 },
        { "scale receive, NAK", scaleReceive, Request::scaleRequest, Fault::nak, 0, ErrorReceiveNakOnReceive, 0 },
        { "scale receive, 392 bytes", scaleReceive, Request::scaleRequest, Fault::shortReply, 0, ErrorMessageBroken, 0 },
        { "scale receive, another scale", scaleReceive, Request::scaleRequest, Fault::wrongNumber, 0, ErrorTimeout, 5000 },
        { "octave receive", octaveReceive, Request::octaveRequest, Fault::none, 0, NoError, 0 },
        { "octave receive, 44 bytes", octaveReceive, Request::octaveRequest, Fault::shortReply, 0, ErrorMessageBroken, 0 },
        { "octave receive, silent", octaveReceive, Request::octaveRequest, Fault::silent, 0, ErrorTimeout, 5000 },
        { "global receive", globalReceive, Request::globalRequest, Fault::none, 0, NoError, 0 },
        { "global receive, short", globalReceive, Request::globalRequest, Fault::shortReply, 0, ErrorMessageBroken, 0 },
        { "global receive, NAK", globalReceive, Request::globalRequest, Fault::nak, 0, ErrorReceiveNakOnReceive, 0 },

        { "program write", programWrite, Request::programWrite, Fault::none, 0, NoError, 0 },
        { "program write, NAK", programWrite, Request::programWrite, Fault::nak, 0, ErrorReceiveNakOnWrite, 0 },
        { "program write, silent", programWrite, Request::programWrite, Fault::silent, 0, ErrorTimeout, 3000 },
        { "program write, 2.9 s late", programWrite, Request::programWrite, Fault::delay, 2900, NoError, 0 },
        { "program write, 3.1 s late", programWrite, Request::programWrite, Fault::delay, 3100, ErrorTimeout, 3000 },
        { "scale write, NAK", scaleWrite, Request::scaleWrite, Fault::nak, 0, ErrorReceiveNakOnWrite, 0 },
        { "scale write", scaleWrite, Request::scaleWrite, Fault::none, 0, NoError, 0 },
        { "octave write", octaveWrite, Request::octaveWrite, Fault::none, 0, NoError, 0 },
        { "octave write, silent", octaveWrite, Request::octaveWrite, Fault::silent, 0, ErrorTimeout, 3000 },
        { "global write", globalWrite, Request::globalWrite, Fault::none, 0, NoError, 0 },
        { "global write, NAK", globalWrite, Request::globalWrite, Fault::nak, 0, ErrorReceiveNakOnWrite, 0 },
        { "current program", currentProgram, Request::currentProgram, Fault::none, 0, NoError, 0 },
        { "current program, NAK", currentProgram, Request::currentProgram, Fault::nak, 0, ErrorReceiveNakOnWrite, 0 },
        { "current program, 4.9 s late", currentProgram, Request::currentProgram, Fault::delay, 4900, NoError, 0 },
        { "current program, silent", currentProgram, Request::currentProgram, Fault::silent, 0, ErrorTimeout, 5000 },
        { "current scale", currentScale, Request::scaleWrite, Fault::none, 0, NoError, 0 },
        { "current scale, silent", currentScale, Request::scaleWrite, Fault::silent, 0, ErrorTimeout, 5000 },
        { "current octave, NAK", currentOctave, Request::octaveWrite, Fault::nak, 0, ErrorReceiveNakOnWrite, 0 },

        { "unit status", unitStatus, Request::unitStatus, Fault::none, 0, NoError, 0 },
        { "unit status, NAK", unitStatus, Request::unitStatus, Fault::nak, 0, ErrorReceiveNakOnReceive, 0 },
        { "unit status, error 27", unitStatus, Request::unitStatus, Fault::unitError, 0, ErrorReceiveUserCommErr, 0 },
        { "unit status, error 2F", unitStatus, Request::unitStatus, Fault::unitError, 8, ErrorReceiveUserCommErr, 0 },
        { "unit status, 9 bytes", unitStatus, Request::unitStatus, Fault::shortReply, 0, ErrorMessageBroken, 0 },
        { "unit status, another slot", unitStatus, Request::unitStatus, Fault::wrongNumber, 0, ErrorTimeout, 5000 },
        { "unit write", unitWrite, Request::unitWrite, Fault::none, 0, NoError, 0 },
        { "unit write, NAK", unitWrite, Request::unitWrite, Fault::nak, 0, ErrorReceiveNakOnReceive, 0 },
        { "unit write, error", unitWrite, Request::unitWrite, Fault::unitError, 3, ErrorReceiveUserCommErr, 0 },
        { "unit write, silent", unitWrite, Request::unitWrite, Fault::silent, 0, ErrorTimeout, 30000 },
        { "unit write, 29 s late", unitWrite, Request::unitWrite, Fault::delay, 29000, NoError, 0 },
        { "unit clear", unitClear, Request::unitClear, Fault::none, 0, NoError, 0 },
        { "unit clear, NAK", unitClear, Request::unitClear, Fault::nak, 0, ErrorReceiveNakOnReceive, 0 },
        { "unit swap", unitSwap, Request::unitSwap, Fault::none, 0, NoError, 0 },
        { "unit swap, error", unitSwap, Request::unitSwap, Fault::unitError, 1, ErrorReceiveUserCommErr, 0 },
        { "unit swap, silent", unitSwap, Request::unitSwap, Fault::silent, 0, ErrorTimeout, 30000 },
    };

    for (const auto& c : cases)
    {
        ExchangeBench bench;
        // with<> reads this channel from the simulator when it builds the task, so requests and
        // replies agree on it.
        bench.sim.deviceChannel = 6;
        if (c.fault != Fault::none)
            bench.sim.injectFault (c.request, c.fault, 0, c.arg);

        EXPECT_EQ (c.expected, bench.run (c.exchange)) << c.what;
        // Exactly one request means no exchange repeats its request after a NAK, a broken reply or
        // a timeout.
        EXPECT_EQ (1, bench.sim.requestCount (c.request)) << c.what << ": the request must reach the instrument once";

        if (c.timeoutMs > 0)
        {
            // The full timeout, measured from the start of the wait, and no more.
            EXPECT_GT (bench.elapsed, (juce::uint32) c.timeoutMs) << c.what;
            // For a 5000 ms timeout, 5001 or 5002 ms of virtual time pass, while exactly 5000 or
            // 5003 fail.
            EXPECT_LE (bench.elapsed, (juce::uint32) c.timeoutMs + 2) << c.what;
        }
    }
}

TEST (CommunicationTask, InquiryLearnsTheChannelThatLaterTasksUse)
{
    ExchangeBench bench;
    bench.sim.deviceChannel = 11;

    DeviceInquiry inquiry (nullptr);
    bench.attach (inquiry);
    ASSERT_EQ (NoError, inquiry.inquire());
    EXPECT_EQ (11, inquiry.getChannel());

    // A task takes its channel when it is built, so the channel the inquiry learned is passed in
    // here.
    ProgramDataReceiver right (nullptr, inquiry.getChannel());
    bench.attach (right);
    EXPECT_EQ (NoError, right.receive (0));

    // The instrument does not answer a message for another channel.
    ProgramDataReceiver wrong (nullptr, 0);
    bench.attach (wrong);
    EXPECT_EQ (ErrorTimeout, wrong.receive (0));
    // The simulator counts the one request sent on channel 0 as ignored.
    EXPECT_EQ (1, bench.sim.ignoredCount());
}

TEST (CommunicationTask, AnotherFamilyLeavesTheChannelAtZero)
{
    ExchangeBench bench;
    bench.sim.deviceChannel = 4;
    bench.sim.injectFault (Request::identity, Fault::otherFamily);

    DeviceInquiry inquiry (nullptr);
    bench.attach (inquiry);
    EXPECT_EQ (ErrorTargetDevice, inquiry.inquire());
    // A rejected reply leaves the channel at 0 even though the simulator is on channel 4.
    EXPECT_EQ (0, inquiry.getChannel());
}

TEST (CommunicationTask, ReceiversKeepWhatCameAndOnlyThat)
{
    ExchangeBench bench;

    ProgramDataReceiver programs (nullptr, 0);
    bench.attach (programs);
    // Set before the receive to show that a receive replaces only the bytes and the hash, not the
    // other fields of the program.
    programs.programData.information.programmer = "kept";
    ASSERT_EQ (NoError, programs.receive (499));
    EXPECT_EQ (0, std::memcmp (programs.programData.binary, bench.sim.programs[499].data(), 1024));
    EXPECT_EQ (juce::String ("kept"), programs.programData.information.programmer);
    x40893_data::ProgramData expected;
    std::memcpy (expected.binary, bench.sim.programs[499].data(), 1024);
    // The expected hash comes from updateHash over the same 1024 bytes in a fresh ProgramData.
    expected.updateHash();
    EXPECT_EQ (expected.hash, programs.programData.hash) << "the MD5 text follows the new bytes";

    // A failed receive leaves the last good program in place.
    bench.sim.injectFault (Request::programRequest, Fault::nak);
    EXPECT_EQ (ErrorReceiveNakOnReceive, programs.receive (12));
    // The comparison is still with program 499, not 12: the refused receive changed nothing.
    EXPECT_EQ (0, std::memcmp (programs.programData.binary, bench.sim.programs[499].data(), 1024));

    // Scale, octave and global data are 384, 36 and 80 bytes; the global block's size is checked
    // before its bytes are compared.
    TuneScaleDataReceiver scales (nullptr, 0);
    bench.attach (scales);
    ASSERT_EQ (NoError, scales.receive (5));
    EXPECT_EQ (0, std::memcmp (scales.tuneScaleData.binary, bench.sim.scales[5].data(), 384));

    TuneOctDataReceiver octaves (nullptr, 0);
    bench.attach (octaves);
    ASSERT_EQ (NoError, octaves.receive (3));
    EXPECT_EQ (0, std::memcmp (octaves.tuneOctData.binary, bench.sim.octaves[3].data(), 36));

    GlobalDataReceiver global (nullptr, 0);
    bench.attach (global);
    ASSERT_EQ (NoError, global.receive());
    ASSERT_EQ (80u, global.globalData.getSize());
    EXPECT_EQ (0, std::memcmp (global.globalData.getData(), bench.sim.globalData.data(), 80));
}

TEST (CommunicationTask, WritesReachTheInstrumentIntact)
{
    ExchangeBench bench;

    x40893_data::ProgramData program;
    // 255 - i wraps in the cast to uint8, so i = 0 gives 255, i = 255 gives 0 and i = 256 gives
    // 255 again; neighbouring bytes always differ, so a copy shifted by one byte would not compare
    // equal.
    for (int i = 0; i < 1024; ++i)
        program.binary[i] = (juce::uint8) (255 - i);
    ProgramDataTransmitter programs (nullptr, 0);
    bench.attach (programs);
    ASSERT_EQ (NoError, programs.transmit (42, program));
    EXPECT_EQ (0, std::memcmp (bench.sim.programs[42].data(), program.binary, 1024));

    CurrentProgramTransmitter current (nullptr, 0);
    bench.attach (current);
    ASSERT_EQ (NoError, current.transmit (program));
    EXPECT_EQ (0, std::memcmp (bench.sim.currentProgram.data(), program.binary, 1024));

    x40893_data::TuneScaleData scale;
    // Single marker bytes (the first scale byte, the last of the 36 octave bytes and the last of
    // the 80 global bytes) show that the data reached the instrument at the right offsets.
    scale.binary[0] = 0x55;
    TuneScaleDataTransmitter scales (nullptr, 0);
    bench.attach (scales);
    ASSERT_EQ (NoError, scales.transmit (3, scale));
    EXPECT_EQ (0, std::memcmp (bench.sim.scales[3].data(), scale.binary, 384));

    CurrentTuneOctTransmitter currentOctave (nullptr, 0);
    bench.attach (currentOctave);
    x40893_data::TuneOctData octave;
    octave.binary[35] = 0x33;
    ASSERT_EQ (NoError, currentOctave.transmit (octave));
    EXPECT_EQ (0, std::memcmp (bench.sim.currentOctave.data(), octave.binary, 36));

    juce::MemoryBlock global (80, true);
    static_cast<juce::uint8*> (global.getData())[79] = 0xEE;
    GlobalDataTransmitter globals (nullptr, 0);
    bench.attach (globals);
    ASSERT_EQ (NoError, globals.transmit (global));
    EXPECT_EQ (0xEE, bench.sim.globalData[79]);
}

TEST (CommunicationTask, UnitSlotsAreReadMovedClearedAndWritten)
{
    ExchangeBench bench;

    std::vector<uint8_t> record (1100);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = (uint8_t) (i * 7);
    record[0] = 0x04;   // the target word: an oscillator
    record[1] = 0x02;

    UserDelFXDataTransmitter delays (nullptr, 0);
    bench.attach (delays);
    // Writing slot 5 and then swapping it with slot 1 moves the occupied record, leaving slot 5
    // empty.
    ASSERT_EQ (NoError, delays.write (5, juce::MemoryBlock (record.data(), record.size())));
    EXPECT_EQ (record, bench.sim.units[SimulatedInstrument::delFx][5].record);
    ASSERT_EQ (NoError, delays.swap (5, 1));
    EXPECT_TRUE (bench.sim.units[SimulatedInstrument::delFx][1].occupied);
    EXPECT_FALSE (bench.sim.units[SimulatedInstrument::delFx][5].occupied);

    // setUnit fills the oscillator slot directly, without going through a task.
    bench.sim.setUnit (SimulatedInstrument::osc, 3, record);
    UserOscDataReceiver oscillators (nullptr, 0);
    bench.attach (oscillators);
    // A slot receive reports the slot's state, its index and its first 32 bytes as the header; the
    // record itself stays empty.
    ASSERT_EQ (NoError, oscillators.receive (3));
    EXPECT_EQ (UserUnitSlotState::OnDevice, oscillators.slotData.state);
    EXPECT_EQ (3, oscillators.slotData.slotIndex);
    EXPECT_EQ (0u, oscillators.slotData.record.getSize());
    EXPECT_EQ (0, std::memcmp (oscillators.slotData.header.bytes.data(), record.data(), 32));

    // An unoccupied slot still answers with NoError, with state Empty and the index that was asked
    // for.
    ASSERT_EQ (NoError, oscillators.receive (4));
    EXPECT_EQ (UserUnitSlotState::Empty, oscillators.slotData.state);
    EXPECT_EQ (4, oscillators.slotData.slotIndex);

    UserRevFXDataReceiver reverbs (nullptr, 0);
    bench.attach (reverbs);
    EXPECT_EQ (ErrorReceiveUserCommErr, reverbs.receive (8)) << "the instrument has 8 reverb slots";
}

TEST (CommunicationTask, LeftoverRepliesAreNotTakenForTheNextOne)
{
    ExchangeBench bench;
    ProgramDataTransmitter writer (nullptr, 0);
    bench.attach (writer);

    // The first write is acknowledged twice; the second is refused. The spare
    // acknowledgement must not pass for the answer to the second write.
    bench.sim.injectFault (Request::programWrite, Fault::duplicate, 1);
    bench.sim.injectFault (Request::programWrite, Fault::nak, 2);
    EXPECT_EQ (NoError, writer.transmit (0, x40893_data::ProgramData()));
    EXPECT_EQ (ErrorReceiveNakOnWrite, writer.transmit (1, x40893_data::ProgramData()));
}

TEST (CommunicationTask, ADumpOfAnotherNumberIsPassedOver)
{
    ExchangeBench bench;
    ProgramDataReceiver receiver (nullptr, 0);
    bench.attach (receiver);

    // Program 6 arrives first, unasked; the answer for program 5 comes after it.
    bench.sim.injectFault (Request::programRequest, Fault::delay, 0, 20);
    bench.clock.schedule (10, [&] { bench.sim.send (bench.sim.makeProgramDump (6)); });

    ASSERT_EQ (NoError, receiver.receive (5));
    EXPECT_EQ (0, std::memcmp (receiver.programData.binary, bench.sim.programs[5].data(), 1024));

    // The same for a scale: scale 1 unasked, then scale 0.
    TuneScaleDataReceiver scales (nullptr, 0);
    bench.attach (scales);
    bench.sim.injectFault (Request::scaleRequest, Fault::delay, 0, 20);
    bench.clock.schedule (10, [&] { bench.sim.send (bench.sim.makeScaleDump (1)); });
    ASSERT_EQ (NoError, scales.receive (0));
    EXPECT_EQ (0, std::memcmp (scales.tuneScaleData.binary, bench.sim.scales[0].data(), 384));
}

TEST (CommunicationTask, AShortDumpOfAnyKindEndsAReceive)
{
    ExchangeBench bench;
    ProgramDataReceiver receiver (nullptr, 0);
    bench.attach (receiver);

    // A broken current program dump while a program is awaited.
    bench.sim.injectFault (Request::programRequest, Fault::silent);
    bench.clock.schedule (10, [&]
    {
        std::vector<uint8_t> shortDump { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x40, 0x00, 0xF7 };
        bench.sim.send (shortDump);
    });
    // A message too short for a dump ends the receive with ErrorMessageBroken, even though the
    // silent instrument would otherwise have meant a timeout.
    EXPECT_EQ (ErrorMessageBroken, receiver.receive (0));
}

TEST (CommunicationTask, RepliesOfKindsNotAwaitedAreDropped)
{
    // Padded to 1178 bytes and closed with 0xF7, making 1179 in all, so this dump is full length
    // and is dropped for its kind, not for being short.
    const std::vector<uint8_t> ack { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x23, 0x00, 0xF7 };
    std::vector<uint8_t> currentProgramDump { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x40 };
    currentProgramDump.resize (1178, 0);
    currentProgramDump.push_back (0xF7);

    struct Case { const char* what; Exchange exchange; Request request; std::function<std::vector<uint8_t> (SimulatedInstrument&)> stray; int timeoutMs; };
    const Case cases[] = {
        { "acknowledgement during a program receive", programReceive, Request::programRequest, [&] (auto&) { return ack; }, 5000 },
        { "current program dump during a program receive", programReceive, Request::programRequest, [&] (auto&) { return currentProgramDump; }, 5000 },
        { "program dump during a program write", programWrite, Request::programWrite, [] (auto& sim) { return sim.makeProgramDump (9); }, 3000 },
        { "scale dump during a unit status request", unitStatus, Request::unitStatus, [] (auto& sim) { return sim.makeScaleDump (3); }, 5000 },
    };

    for (const auto& c : cases)
    {
        ExchangeBench bench;
        bench.sim.injectFault (c.request, Fault::silent);
        const auto stray = c.stray (bench.sim);
        // The stray message arrives 10 ms into a wait the instrument never answers; once dropped,
        // it leaves the exchange to run its full timeout.
        bench.clock.schedule (10, [&bench, stray] { bench.sim.send (stray); });

        EXPECT_EQ (ErrorTimeout, bench.run (c.exchange)) << c.what;
        EXPECT_GT (bench.elapsed, (juce::uint32) c.timeoutMs) << c.what;
    }
}

TEST (CommunicationTask, LibraryReceiveSurvivesAFaultOnTheTwoHundredFiftiethRequest)
{
    ExchangeBench bench;
    // Request 249 is program 248, which is answered twice; request 250 is program 249, which is
    // never answered.
    bench.sim.injectFault (Request::programRequest, Fault::duplicate, 249);
    bench.sim.injectFault (Request::programRequest, Fault::silent, 250);

    ProgramDataReceiver receiver (nullptr, 0);
    bench.attach (receiver);

    int firstFailure = -1, failingCode = NoError;
    // Stops at the first failing receive; each good receive is checked byte for byte, so the spare
    // copy of program 248 taken as program 249 would show as a wrong program rather than a pass.
    for (int n = 0; n < 500 && firstFailure < 0; ++n)
    {
        const int code = receiver.receive (n);
        if (code != NoError)
        {
            firstFailure = n;
            failingCode = code;
        }
        else if (std::memcmp (receiver.programData.binary, bench.sim.programs[(size_t) n].data(), 1024) != 0)
        {
            ADD_FAILURE() << "program " << n << " holds another program's bytes";
            break;
        }
    }

    // The request numbered 250 is program 249; the duplicate of 248 must not stand in for it.
    EXPECT_EQ (249, firstFailure);
    EXPECT_EQ (ErrorTimeout, failingCode);
}

//==============================================================================
TEST (CommunicationTaskRealTime, PortLayerDeliveriesWakeAWaitingTask)
{
    ProgramDataTransmitter writer (nullptr, 0);
    writer.setFamilyCode (family);

    const std::vector<juce::uint8> ack { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x23, 0x00, 0xF7 };
    std::thread midiThread;
    // The outlet starts a thread that answers 50 ms later through onSysExMessage, so transmit is
    // already waiting in real time when the acknowledgement arrives.
    writer.setOutlet ([&] (const juce::uint8*, int)
    {
        midiThread = std::thread ([&]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            writer.onSysExMessage (nullptr, CQRVMidiMessage (ack.data(), (uint32_t) ack.size()));
        });
    });

    EXPECT_EQ (NoError, writer.transmit (0, x40893_data::ProgramData()));
    // The thread is created inside the outlet, so it is joined only after transmit returns.
    midiThread.join();
}

TEST (CommunicationTaskRealTime, WaitingForASilentInstrumentDoesNotSpin)
{
    SimulatedInstrument sim;
    sim.injectFault (Request::identity, Fault::silent);

    DeviceInquiry inquiry (nullptr);
    inquiry.setFamilyCode (family);
    inquiry.setOutlet ([&] (const juce::uint8* b, int n) { sim.receive (std::vector<uint8_t> (b, b + n)); });
    sim.send = [&] (std::vector<uint8_t> m) { inquiry.deliver (m.data(), m.size()); };

    // Sums the user and system CPU time of the whole process, in seconds.
    const auto cpuSeconds = []
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
             + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1.0e-6;
    };

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();

    EXPECT_EQ (ErrorTimeout, inquiry.inquire());

    const double cpu = cpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_EQ (1, sim.requestCount (Request::identity));
    // Passing needs CPU time under a quarter of the wall time: over the 3000 ms identity wait,
    // less than 0.75 s.
    EXPECT_LT (cpu, 0.25 * wall) << "cpu " << cpu << " s over " << wall << " s of waiting";
}

TEST (CommunicationTaskRealTime, QueueWaitReturnsWhenAMessageArrives)
{
    midi::MidiMessageQueue queue;
    // A zero wait on an empty queue returns false at once.
    EXPECT_FALSE (queue.waitForMessage (0));

    std::thread pusher ([&]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        const juce::uint8 b[] = { 0xF0, 0xF7 };
        queue.push (b, 2);
    });
    // The 10000 ms limit is far longer than the pusher's 30 ms delay, so true shows the push woke
    // the wait.
    EXPECT_TRUE (queue.waitForMessage (10000));
    pusher.join();

    juce::MemoryBlock m;
    ASSERT_TRUE (queue.pop (m));
    EXPECT_EQ (2u, m.getSize());
    // One push gives exactly one message, so the second pop finds the queue empty.
    EXPECT_FALSE (queue.pop (m));
}

TEST (CommunicationTaskPortLayer, ExchangesGoThroughTheVirtualPorts)
{
    auto backend = std::make_shared<platform::MidiVirtualBackend>();
    // The backend is process-wide; the inner scope destroys the ports, tasks and simulator before
    // the backend is cleared below.
    platform::MidiSystem::setBackend (backend);

    {
        SimulatedInstrument sim;
        sim.deviceChannel = 3;
        // Messages written to the instrument's destination reach the simulator, and its replies
        // are delivered on the source index.
        const auto ports = backend->addInstrument ("parvoline qz", [&] (const std::vector<uint8_t>& m) { sim.receive (m); });
        sim.send = [&] (std::vector<uint8_t> m) { backend->deliver (ports.sourceIndex, m); };

        CQRVMidi midi;
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        ASSERT_TRUE (midi.openInput (ports.sourceIndex));
        ASSERT_TRUE (midi.openOutput (ports.destinationIndex));

        DeviceInquiry inquiry (&midi);
        inquiry.setFamilyCode (family);
        ASSERT_EQ (NoError, inquiry.inquire());
        EXPECT_EQ (3, inquiry.getChannel());

        {
            // Both live tasks hear the program dump; only the one waiting takes it.
            ProgramDataReceiver receiver (&midi, inquiry.getChannel());
            receiver.setFamilyCode (family);
            ASSERT_EQ (NoError, receiver.receive (123));
            EXPECT_EQ (0, std::memcmp (receiver.programData.binary, sim.programs[123].data(), 1024));
            // The inquiry still listens, so it keeps the program dump it did not wait for, one
            // message in its queue.
            EXPECT_EQ (1u, inquiry.getQueue().size());
        }

        // A task that is gone no longer listens.
        backend->deliver (ports.sourceIndex, sim.makeScaleDump (0));
        // Only the inquiry's queue grows; the destroyed receiver gets nothing.
        EXPECT_EQ (2u, inquiry.getQueue().size());

        midi.closeInput();
        midi.closeOutput();
    }

    platform::MidiSystem::setBackend (nullptr);
}

// The output's thread, run late by a busy machine, writes the inquiry well after send has
// stopped waiting for it and after the inquiry's whole reply time: the reply time starts once
// it is written, so the instrument that answers it at once is found, on the real clock.
TEST (CommunicationTaskPortLayer, ARequestWrittenLateIsNotTakenForASilentInstrument)
{
    auto backend = std::make_shared<platform::MidiVirtualBackend>();
    platform::MidiSystem::setBackend (backend);

    {
        qztest::InstrumentOnPorts instrument (*backend);
        // The write delay exceeds the send wait and the identity reply time together by 500 ms, so
        // an inquiry that timed its reply from the send call would fail.
        backend->setWriteDelay (instrument.ports.destinationIndex,
                                CQRVMidi::sysExSendTimeoutMs + MidiCommunicationTask::identityTimeoutMs + 500);

        CQRVMidi midi;
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        ASSERT_TRUE (midi.openInput (instrument.ports.sourceIndex));
        ASSERT_TRUE (midi.openOutput (instrument.ports.destinationIndex));

        DeviceInquiry inquiry (&midi);
        inquiry.setFamilyCode (family);
        EXPECT_EQ (NoError, inquiry.inquire());

        midi.closeInput();
        midi.closeOutput();
    }

    platform::MidiSystem::setBackend (nullptr);
}

TEST (CommunicationTaskPortLayer, TasksComeAndGoWhileThePortLayerDelivers)
{
    auto backend = std::make_shared<platform::MidiVirtualBackend>();
    platform::MidiSystem::setBackend (backend);

    {
        const auto ports = backend->addInstrument ("parvoline qz", nullptr);
        CQRVMidi midi;
        ASSERT_TRUE (midi.createClient ("MidiDevice"));
        ASSERT_TRUE (midi.openInput (ports.sourceIndex));

        // The port layer calls its listeners on this thread while tasks of a derived type are
        // being built and taken down on the test's own.
        std::atomic<bool> stop { false };
        std::thread instrument ([&]
        {
            const std::vector<uint8_t> ack { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x23, 0x00, 0xF7 };
            // Keeps delivering acknowledgements until every round is done, so each new task has
            // one to hear.
            while (! stop)
            {
                backend->deliver (ports.sourceIndex, ack);
                std::this_thread::yield();
            }
        });

        constexpr int rounds = 200;
        int heard = 0;
        for (int i = 0; i < rounds; ++i)
        {
            // Each task is built and destroyed within one round while deliveries continue; it is
            // never given an outlet, and only its queue is read.
            ProgramDataTransmitter task (&midi, 0);
            heard += task.getQueue().waitForMessage (10000) ? 1 : 0;
        }

        stop = true;
        instrument.join();
        // Every task heard a message while it existed.
        EXPECT_EQ (rounds, heard);
        midi.closeInput();
    }

    platform::MidiSystem::setBackend (nullptr);
}
