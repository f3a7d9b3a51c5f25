#include "TransferTestSupport.h"

#include "midi/processes/ReceiveUserDataProcess.h"
#include "midi/exchanges/UserDelFXDataTransmitter.h"
#include "midi/processes/WriteUserDataProcess.h"

using namespace qztransfertest;
using S = qztest::SimulatedInstrument;

namespace
{
class TransferUserData : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (bench.portsOpen); }

    int run (midi::MidiCommunicationProcess& process)
    {
        ProcessRunner runner (process);
        return runner.runToEnd();
    }

    // The unit commands sent (swap, clear, dump), as text.
    std::vector<std::string> unitCommands() const
    {
        std::vector<std::string> result;
        for (auto& r : bench.getRequests())
            if (r.size() > 9 && r[1] == 0x7D && (r[6] == 0x1E || r[6] == 0x1B || r[6] == 0x4A))
                result.push_back (qzmiditest::hex (r.data() + 6, r[6] == 0x1E ? 4 : 3));
        return result;
    }

    static std::vector<int> idsOf (const x40893_data::UserData& d, int module)
    {
        std::vector<int> ids;
        auto add = [&] (const auto& slots, int count) { for (int i = 0; i < count; ++i) ids.push_back (unitIdOf (slots[(size_t) i])); };
        switch (module)
        {
            case 4: add (d.userOscData, 16); break;
            case 1: add (d.userModFXData, 16); break;
            case 2: add (d.userDelFXData, 8); break;
            default: add (d.userRevFXData, 8); break;
        }
        return ids;
    }

    InstrumentOnVirtualPorts bench;
};
} // namespace

TEST_F (TransferUserData, ReceiveAsksEverySlotInModuleOrderAndRecordsWhatIsThere)
{
    bench.sim.setUnit (S::osc, 2, makeUnitRecord (12));
    bench.sim.setUnit (S::delFx, 7, makeUnitRecord (57));

    x40893_data::UserData target;
    target.userOscData[16].slotIndex = 99;   // the spare is never written
    x40893_midi::ReceiveUserDataProcess process (&target);
    ASSERT_EQ (NoError, run (process));

    std::vector<std::string> expected, asked;
    for (auto [module, count] : { std::pair { 4, 16 }, { 1, 16 }, { 2, 8 }, { 3, 8 } })
        for (int s = 0; s < count; ++s)
            expected.push_back (qzmiditest::hex ({ 0x19, (uint8_t) module, (uint8_t) s }));
    for (auto& r : bench.getRequests())
        if (r[1] == 0x7D)
            asked.push_back (qzmiditest::hex (r.data() + 6, 3));
    EXPECT_EQ (expected, asked);

    EXPECT_EQ (UserUnitSlotState::OnDevice, target.userOscData[2].state);
    EXPECT_EQ (12, unitIdOf (target.userOscData[2]));
    EXPECT_EQ (57, unitIdOf (target.userDelFXData[7]));
    EXPECT_EQ (0u, target.userOscData[2].record.getSize());

    int empty = 0;
    auto check = [&] (const auto& slots, int count)
    {
        for (int p = 0; p < count; ++p)
        {
            EXPECT_EQ (p, slots[(size_t) p].slotIndex);
            EXPECT_NE (UserUnitSlotState::Loaded, slots[(size_t) p].state);
            if (slots[(size_t) p].state == UserUnitSlotState::Empty)
            {
                ++empty;
                EXPECT_TRUE (slots[(size_t) p].header == UserUnitHeaderPrefix());
            }
        }
    };
    check (target.userOscData, 16);
    check (target.userModFXData, 16);
    check (target.userDelFXData, 8);
    check (target.userRevFXData, 8);
    EXPECT_EQ (46, empty);
    EXPECT_EQ (99, target.userOscData[16].slotIndex);
    EXPECT_FLOAT_EQ (1.0f, process.getProgress());
}

TEST_F (TransferUserData, ReceiveProgressCountsSlotsAcrossTheModules)
{
    std::mutex m;
    std::vector<float> seen;
    x40893_data::UserData target;
    x40893_midi::ReceiveUserDataProcess process (&target);
    bench.beforeAnswer = [&] (const Bytes&)
    {
        std::lock_guard<std::mutex> l (m);
        seen.push_back (process.getProgress());
    };
    ASSERT_EQ (NoError, run (process));

    std::lock_guard<std::mutex> l (m);
    ASSERT_EQ (1u + 48, seen.size());
    EXPECT_FLOAT_EQ (0.0f, seen[1]);               // oscillator slot 0
    EXPECT_FLOAT_EQ (16.0f / 48.0f, seen[17]);     // modulation slot 0
    EXPECT_FLOAT_EQ (33.0f / 48.0f, seen[34]);     // delay slot 1, after delay slot 0
    EXPECT_FLOAT_EQ (47.0f / 48.0f, seen[48]);     // reverb slot 7
}

TEST_F (TransferUserData, WriteMovesClearsAndWritesUntilTheInstrumentMatchesTheLists)
{
    UserUnitScenario scenario (bench.sim);
    x40893_midi::WriteUserDataProcess process (&scenario.model);
    ASSERT_EQ (NoError, run (process));
    EXPECT_EQ (UserUnitScenario::writeExchanges, bench.getNumExchanges());

    for (auto& [module, ids] : UserUnitScenario::expectedUnits())
    {
        for (size_t slot = 0; slot < ids.size(); ++slot)
            EXPECT_EQ (ids[slot], unitIdOnInstrument (bench.sim, module, (int) slot)) << "module " << module << " slot " << slot;
        EXPECT_EQ (ids, idsOf (scenario.model, module)) << "module " << module;
    }

    // Every unit now stands in the instrument slot of its list position.
    EXPECT_EQ ("", findModelMismatch (scenario.model, bench.sim));
    for (int p = 0; p < 16; ++p)
        if (scenario.model.userOscData[(size_t) p].state != UserUnitSlotState::Empty)
            EXPECT_EQ (p, scenario.model.userOscData[(size_t) p].slotIndex);

    // A written unit is on the instrument now and keeps its record.
    const auto& written = scenario.model.userDelFXData[5];
    EXPECT_EQ (UserUnitSlotState::OnDevice, written.state);
    EXPECT_EQ (5, written.slotIndex);
    EXPECT_EQ (makeUnitRecord (50).size(), written.record.getSize());

    // Swaps first, highest position first; the rotated modulation list takes two swaps.
    const auto commands = unitCommands();
    ASSERT_GE (commands.size(), 4u);
    EXPECT_EQ ("1E 04 01 03", commands[0]);
    EXPECT_EQ ("1E 04 00 01", commands[1]);
    EXPECT_EQ ("1B 04 02", commands[2]);
    EXPECT_EQ ("4A 04 04", commands[3]);
    EXPECT_NE (std::find (commands.begin(), commands.end(), "1E 01 00 02"), commands.end());
    EXPECT_NE (std::find (commands.begin(), commands.end(), "1E 01 00 01"), commands.end());
    EXPECT_FLOAT_EQ (1.0f, process.getProgress());
}

TEST_F (TransferUserData, WriteAfterAReceiveWithoutChangesOnlyClearsTheEmptySlots)
{
    bench.sim.setUnit (S::osc, 0, makeUnitRecord (1));
    bench.sim.setUnit (S::revFx, 3, makeUnitRecord (2));

    x40893_data::UserData model;
    {
        x40893_midi::ReceiveUserDataProcess receive (&model);
        ASSERT_EQ (NoError, run (receive));
    }
    const int before = bench.getNumExchanges();

    x40893_midi::WriteUserDataProcess write (&model);
    ASSERT_EQ (NoError, run (write));

    const auto commands = unitCommands();
    EXPECT_EQ (46u, commands.size());
    for (auto& c : commands)
        EXPECT_EQ (0u, c.rfind ("1B", 0)) << c;
    EXPECT_EQ (before + 1 + 46, bench.getNumExchanges());
    EXPECT_EQ (1, unitIdOnInstrument (bench.sim, S::osc, 0));
    EXPECT_EQ (2, unitIdOnInstrument (bench.sim, S::revFx, 3));
}

TEST_F (TransferUserData, ExchangedAndRotatedUnitsTakeOneSwapPerUnitOutOfPlace)
{
    using x40893_data::UserOscData;
    for (int i = 0; i < 4; ++i)
        bench.sim.setUnit (S::osc, i, makeUnitRecord (30 + i));

    // Positions 0 and 3 exchanged ...
    x40893_data::UserData model;
    model.userOscData[0] = onDevice<UserOscData> (33, 3);
    model.userOscData[1] = onDevice<UserOscData> (31, 1);
    model.userOscData[2] = onDevice<UserOscData> (32, 2);
    model.userOscData[3] = onDevice<UserOscData> (30, 0);
    {
        x40893_midi::WriteUserDataProcess write (&model);
        ASSERT_EQ (NoError, run (write));
    }
    ASSERT_EQ ("1E 04 00 03", unitCommands().at (0));
    EXPECT_EQ ("1B 04 04", unitCommands().at (1));
    EXPECT_EQ ((std::vector<int> { 33, 31, 32, 30 }),
               (std::vector<int> { unitIdOnInstrument (bench.sim, S::osc, 0), unitIdOnInstrument (bench.sim, S::osc, 1),
                                   unitIdOnInstrument (bench.sim, S::osc, 2), unitIdOnInstrument (bench.sim, S::osc, 3) }));

    // ... then three rotated: positions 0, 1, 2 hold the units of instrument slots 1, 2, 0.
    model.userOscData[0] = onDevice<UserOscData> (31, 1);
    model.userOscData[1] = onDevice<UserOscData> (32, 2);
    model.userOscData[2] = onDevice<UserOscData> (33, 0);
    model.userOscData[3] = onDevice<UserOscData> (30, 3);
    const size_t already = unitCommands().size();
    {
        x40893_midi::WriteUserDataProcess write (&model);
        ASSERT_EQ (NoError, run (write));
    }
    const auto commands = unitCommands();
    EXPECT_EQ ("1E 04 00 02", commands.at (already));
    EXPECT_EQ ("1E 04 00 01", commands.at (already + 1));
    EXPECT_EQ ("1B 04 04", commands.at (already + 2));
    EXPECT_EQ (31, unitIdOnInstrument (bench.sim, S::osc, 0));
    EXPECT_EQ (32, unitIdOnInstrument (bench.sim, S::osc, 1));
    EXPECT_EQ (33, unitIdOnInstrument (bench.sim, S::osc, 2));
}

// Rows that claim one instrument slot (left by a copy of a row that was on the instrument)
// never make the write move that unit away from one of them: one row keeps the unit, a copy
// with its record is written as a new unit, and a copy known only by its header cannot be
// made on the instrument and is cleared. Afterwards every row and its instrument slot agree.
TEST_F (TransferUserData, RowsClaimingOneInstrumentSlotAreNeverSwappedApart)
{
    using x40893_data::UserOscData;
    for (int i = 0; i < 3; ++i)
        bench.sim.setUnit (S::osc, i, makeUnitRecord (30 + i));

    auto writtenCopy = onDevice<UserOscData> (32, 2);
    const auto record = makeUnitRecord (32);
    writtenCopy.record = juce::MemoryBlock (record.data(), record.size());

    x40893_data::UserData model;
    model.userOscData[0] = onDevice<UserOscData> (30, 0);
    model.userOscData[1] = onDevice<UserOscData> (31, 1);
    model.userOscData[2] = onDevice<UserOscData> (32, 2);
    model.userOscData[5] = onDevice<UserOscData> (31, 1);  // header-only copy of row 1
    model.userOscData[7] = writtenCopy;                    // copy of row 2 that still has its record
    // Neither claimant of slot 0 stands at position 0 any more.
    model.userModFXData[4] = onDevice<x40893_data::UserModFXData> (20, 0);
    model.userModFXData[6] = onDevice<x40893_data::UserModFXData> (20, 0);
    bench.sim.setUnit (S::modFx, 0, makeUnitRecord (20));

    x40893_midi::WriteUserDataProcess write (&model);
    ASSERT_EQ (NoError, run (write));
    EXPECT_FLOAT_EQ (1.0f, write.getProgress());

    const auto commands = unitCommands();
    for (const char* swapOfAClaimedSlot : { "1E 04 01 05", "1E 04 02 07", "1E 01 00 06" })
        EXPECT_EQ (std::find (commands.begin(), commands.end(), swapOfAClaimedSlot), commands.end()) << swapOfAClaimedSlot;

    EXPECT_EQ ((std::vector<int> { 30, 31, 32, -1, -1, -1, -1, 32, -1, -1, -1, -1, -1, -1, -1, -1 }), idsOf (model, 4));
    EXPECT_EQ ((std::vector<int> { -1, -1, -1, -1, 20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 }), idsOf (model, 1));
    for (auto [module, count] : { std::pair { 4, 16 }, { 1, 16 } })
        for (int p = 0; p < count; ++p)
            EXPECT_EQ (idsOf (model, module)[(size_t) p], unitIdOnInstrument (bench.sim, module, p)) << "module " << module << " position " << p;
    EXPECT_EQ ("", findModelMismatch (model, bench.sim));
    EXPECT_EQ (7, model.userOscData[7].slotIndex);
    EXPECT_EQ (4, model.userModFXData[4].slotIndex);
}

// A write that stops at a swap or at a unit write, whether the instrument refused the command,
// fell silent, lost or broke its acknowledgement after carrying it out, or Cancel came: the
// model says where every unit is, the unit that a swap displaced included, so a later write
// neither swaps the wrong units nor clears or writes anew a unit the user kept.
TEST (TransferUserDataStopped, AWriteStoppedAtAnyCommandLeavesTheModelTrueToTheInstrument)
{
    // Exchange 2 is the second oscillator swap, 4 the write of oscillator 40, 16 the second
    // modulation swap and 35 the write of delay unit 50.
    struct Stop { int exchange; int function; };
    for (auto f : { Fault::nak, Fault::silent, Fault::cancel, Fault::unitError, Fault::lostAck, Fault::brokenAck })
    {
        for (auto stop : { Stop { 2, 0x1E }, Stop { 4, 0x4A }, Stop { 16, 0x1E }, Stop { 35, 0x4A } })
        {
            SCOPED_TRACE (std::string (faultName (f)) + " at exchange " + std::to_string (stop.exchange));
            InstrumentOnVirtualPorts bench;
            ASSERT_TRUE (bench.portsOpen);
            UserUnitScenario scenario (bench.sim);

            {
                x40893_midi::WriteUserDataProcess write (&scenario.model);
                ProcessRunner runner (write);
                bench.setFault (stop.exchange, f, &runner);
                EXPECT_NE (NoError, runner.runToEnd());

                // Without a readable reply the command's slots are read back, and nothing else goes out.
                const bool outcomeOpen = f == Fault::silent || f == Fault::lostAck || f == Fault::brokenAck;
                const int readBacks = outcomeOpen ? (stop.function == 0x1E ? 2 : 1) : 0;
                const auto functions = bench.getFunctions();
                ASSERT_EQ ((size_t) (stop.exchange + 1 + readBacks), functions.size());
                EXPECT_EQ (stop.function, functions[(size_t) stop.exchange]);
                EXPECT_EQ (std::vector<int> ((size_t) readBacks, 0x19),
                           std::vector<int> (functions.begin() + stop.exchange + 1, functions.end()));
                EXPECT_EQ ("", findModelMismatch (scenario.model, bench.sim));
                EXPECT_NE (juce::String ("Unconfirmed."), write.getDetailMessage());
            }

            bench.setFault (-1, Fault::none);
            const size_t before = bench.getFunctions().size();
            x40893_midi::WriteUserDataProcess again (&scenario.model);
            ProcessRunner runner (again);
            ASSERT_EQ (NoError, runner.runToEnd());
            expectScenarioUnitsOnInstrument (bench.sim);

            // A command the instrument carried out is not sent again.
            if (f == Fault::lostAck || f == Fault::brokenAck)
            {
                const auto request = bench.getRequests()[(size_t) stop.exchange];
                const auto all = bench.getRequests();
                EXPECT_EQ (std::find (all.begin() + (long) before, all.end(), request), all.end());
            }
        }
    }
}

namespace
{
// Time that never moves: a wait that went by it alone would never end.
class StoppedClock : public x40893_midi::ExchangeClock
{
public:
    juce::uint32 getMillisecondCounter() override { return 100000; }
    void waitForMessage (midi::MidiMessageQueue& queue, int) override { queue.waitForMessage (2); }
};

// Real time until the waiting thread is asked to exit; from then on every wait on it skips ten
// seconds at once, as a clock that skips silence would.
class SkippingOnceCancelledClock : public x40893_midi::ExchangeClock
{
public:
    juce::uint32 getMillisecondCounter() override { return juce::Time::getMillisecondCounter() + offset.load(); }

    void waitForMessage (midi::MidiMessageQueue& queue, int milliseconds) override
    {
        if (juce::Thread::currentThreadShouldExit())
            offset += 10000;
        else
            queue.waitForMessage (milliseconds);
    }

    std::atomic<juce::uint32> offset { 0 };
};

// Polls a state for at most ten seconds; true once it holds.
bool waitUntil (const std::function<bool()>& state)
{
    for (int i = 0; i < 10000 && ! state(); ++i)
        juce::Thread::sleep (1);
    return state();
}
} // namespace

// Cancel while the instrument carries out a swap, clear or write: a reply that comes within the
// exit grace is still taken, and confirms the step; without one the wait gives up once the grace
// has passed instead of waiting out the 30 s reply time. The grace runs on the real clock,
// whatever the task's: here one that never moves, and one that skips ahead once Cancel has come
// (which would skip a grace kept on it before the reply came). Nothing goes out after the command.
TEST (TransferUserDataCancel, ACommandUnderWayIsGivenUpAfterTheGraceUnlessItsReplyComesWithinIt)
{
    using x40893_midi::UserDelFXDataTransmitter;
    using x40893_midi::MidiCommunicationTask;
    using Command = std::function<int (UserDelFXDataTransmitter&)>;
    const Command swap = [] (UserDelFXDataTransmitter& t) { return t.swap (1, 4); };
    struct Case { const char* name; Command command; bool acknowledged; bool skippingClock; };
    const Case cases[] = {
        { "swap acknowledged within the grace", swap, true, false },
        { "swap acknowledged within the grace, the clock skipping", swap, true, true },
        { "swap unanswered", swap, false, false },
        { "clear unanswered, the clock skipping", [] (UserDelFXDataTransmitter& t) { return t.clear (3); }, false, true },
        { "write unanswered", [] (UserDelFXDataTransmitter& t) { return t.write (2, juce::MemoryBlock (300, true)); }, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StoppedClock stopped;
        SkippingOnceCancelledClock skipping;
        UserDelFXDataTransmitter task (nullptr, 0);
        task.setFamilyCode (0x151);
        if (c.skippingClock)
            task.setClock (skipping);
        else
            task.setClock (stopped);
        std::atomic<int> sent { 0 }, notices { 0 };
        juce::WaitableEvent requestOut;
        task.setOutlet ([&] (const juce::uint8*, int) { ++sent; requestOut.signal(); });
        task.onCancelDuringCommand = [&] { ++notices; };

        struct Worker : juce::Thread
        {
            explicit Worker (std::function<void()> f) : juce::Thread ("MidiCommunicationThread"), work (std::move (f)) {}
            ~Worker() override { stopThread (-1); }
            void run() override { work(); }
            std::function<void()> work;
        };
        std::atomic<int> first { -1 }, next { -1 };
        std::atomic<juce::uint32> endedAt { 0 };
        Worker worker ([&] { first = c.command (task); endedAt = juce::Time::getMillisecondCounter(); next = task.clear (5); });
        worker.startThread();
        ASSERT_TRUE (requestOut.wait (10000));

        const auto cancelledAt = juce::Time::getMillisecondCounter();
        worker.signalThreadShouldExit();
        ASSERT_TRUE (waitUntil ([&] { return notices.load() > 0; })) << "the wait did not see the Cancel";

        const std::vector<juce::uint8> acknowledgement { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x23, 0x00, 0xF7 };
        if (c.acknowledged)
        {
            // Long after the skipping clock would have skipped a grace kept on it.
            juce::Thread::sleep (60);
            task.deliver (acknowledgement.data(), acknowledgement.size());
        }

        // A wait that never ends is ended by a late reply, so that the test fails instead of hanging.
        const bool ended = worker.waitForThreadToExit (10000);
        if (! ended)
            task.deliver (acknowledgement.data(), acknowledgement.size());
        ASSERT_TRUE (ended) << "the wait was not given up";
        if (c.acknowledged)
        {
            EXPECT_EQ (NoError, first.load()) << "the acknowledgement that came within the grace was not taken";
        }
        else
        {
            EXPECT_EQ (ErrorTimeout, first.load());
            const auto took = endedAt.load() - cancelledAt;
            EXPECT_GE (took, (juce::uint32) MidiCommunicationTask::exitGraceMs);
            EXPECT_LT (took, (juce::uint32) MidiCommunicationTask::unitCommandTimeoutMs / 3) << "the wait was not given up";
        }
        EXPECT_EQ (Canceled, next.load());
        EXPECT_EQ (1, sent.load());
        EXPECT_EQ (1, notices.load());
    }
}

namespace
{
// Three oscillators on the instrument (units 30, 31, 32 in slots 0 to 2), rotated in the lists:
// the user wants 31, 32, 30. The write's first swap is 1E 04 00 02, exchange 1.
struct RotatedOscillators
{
    explicit RotatedOscillators (qztest::SimulatedInstrument& sim)
    {
        using x40893_data::UserOscData;
        for (int i = 0; i < 3; ++i)
            sim.setUnit (S::osc, i, makeUnitRecord (30 + i));
        model.userOscData[0] = onDevice<UserOscData> (31, 1);
        model.userOscData[1] = onDevice<UserOscData> (32, 2);
        model.userOscData[2] = onDevice<UserOscData> (30, 0);
    }

    static std::vector<int> onInstrument (const qztest::SimulatedInstrument& sim)
    {
        return { unitIdOnInstrument (sim, S::osc, 0), unitIdOnInstrument (sim, S::osc, 1), unitIdOnInstrument (sim, S::osc, 2) };
    }

    x40893_data::UserData model;
};

// The functions of the requests from number `from` on.
std::vector<int> functionsFrom (const InstrumentOnVirtualPorts& bench, size_t from)
{
    const auto all = bench.getFunctions();
    return { all.begin() + (long) std::min (from, all.size()), all.end() };
}

int countOf (const std::vector<int>& functions, int function)
{
    return (int) std::count (functions.begin(), functions.end(), function);
}
} // namespace

// A swap carried out whose acknowledgement is lost, and the look at the slots after it
// unanswered too: the model marks both slots unconfirmed. The next write reads them before
// anything else; while that goes unanswered it sends nothing. Once the instrument answers, it
// settles the lists from what the slots hold and finishes the arrangement with the one swap
// still needed, instead of repeating the first (which would leave 31, 30, 32). The write
// after that has nothing to move.
TEST_F (TransferUserData, AWriteAfterAnUnconfirmedSwapReadsTheSlotsFirstAndNeverRepeatsIt)
{
    RotatedOscillators rotated (bench.sim);
    auto& model = rotated.model;
    const auto listsBefore = model.userOscData;

    {
        x40893_midi::WriteUserDataProcess write (&model);
        bench.setFault (1, Fault::lostAck);
        bench.addFault (2, Fault::silent);      // the read-back of slot 2
        EXPECT_EQ (ErrorTimeout, run (write));
        EXPECT_EQ (juce::String ("Unconfirmed."), write.getDetailMessage());
    }
    ASSERT_EQ ((std::vector<int> { 32, 31, 30 }), RotatedOscillators::onInstrument (bench.sim));
    EXPECT_TRUE (model.userOscData == listsBefore);
    EXPECT_EQ ((1u << 0) | (1u << 2), model.unconfirmedOscSlots);

    // The instrument still does not answer the look at the slots.
    size_t before = (size_t) bench.getNumExchanges();
    {
        x40893_midi::WriteUserDataProcess write (&model);
        bench.setFault ((int) before + 1, Fault::silent);
        EXPECT_EQ (ErrorTimeout, run (write));
        EXPECT_EQ (juce::String ("Unconfirmed."), write.getDetailMessage());
    }
    EXPECT_EQ ((std::vector<int> { 0x7E, 0x19 }), functionsFrom (bench, before));
    EXPECT_EQ ((std::vector<int> { 32, 31, 30 }), RotatedOscillators::onInstrument (bench.sim));
    EXPECT_TRUE (model.userOscData == listsBefore);
    EXPECT_EQ ((1u << 0) | (1u << 2), model.unconfirmedOscSlots);

    // Answered: slots 0 and 2 are read, then the one swap left goes out.
    bench.setFault (-1, Fault::none);
    before = (size_t) bench.getNumExchanges();
    {
        x40893_midi::WriteUserDataProcess write (&model);
        ASSERT_EQ (NoError, run (write));
    }
    const auto requests = bench.getRequests();
    ASSERT_GT (requests.size(), before + 4);
    EXPECT_EQ ("19 04 00", qzmiditest::hex (requests[before + 1].data() + 6, 3));
    EXPECT_EQ ("19 04 02", qzmiditest::hex (requests[before + 2].data() + 6, 3));
    EXPECT_EQ ("1E 04 00 01", qzmiditest::hex (requests[before + 3].data() + 6, 4));
    EXPECT_EQ (1, countOf (functionsFrom (bench, before), 0x1E));
    EXPECT_EQ ((std::vector<int> { 31, 32, 30 }), RotatedOscillators::onInstrument (bench.sim));
    auto listed = idsOf (model, 4);
    listed.resize (3);
    EXPECT_EQ ((std::vector<int> { 31, 32, 30 }), listed);
    EXPECT_EQ ("", findModelMismatch (model, bench.sim));
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ (p, model.userOscData[(size_t) p].slotIndex);
    EXPECT_EQ (0u, model.unconfirmedOscSlots);

    before = (size_t) bench.getNumExchanges();
    {
        x40893_midi::WriteUserDataProcess write (&model);
        ASSERT_EQ (NoError, run (write));
    }
    const auto last = functionsFrom (bench, before);
    EXPECT_EQ (0, countOf (last, 0x1E) + countOf (last, 0x19) + countOf (last, 0x4A));
    EXPECT_EQ ((std::vector<int> { 31, 32, 30 }), RotatedOscillators::onInstrument (bench.sim));
}

// A unit write whose acknowledgement is lost and whose read-back goes unanswered: the next
// write finds the unit in its slot and does not send it again.
TEST_F (TransferUserData, AUnitWriteLeftUnconfirmedIsFoundInItsSlotAndNotSentAgain)
{
    x40893_data::UserData model;
    model.userOscData[4] = loaded<x40893_data::UserOscData> (40);
    {
        // Exchanges: the inquiry, the clears of slots 0 to 3, the unit write, its read-back.
        x40893_midi::WriteUserDataProcess write (&model);
        bench.setFault (5, Fault::lostAck);
        bench.addFault (6, Fault::silent);
        EXPECT_EQ (ErrorTimeout, run (write));
        ASSERT_EQ (0x4A, bench.getFunctions().at (5));
    }
    ASSERT_EQ (40, unitIdOnInstrument (bench.sim, S::osc, 4));
    EXPECT_EQ (UserUnitSlotState::Loaded, model.userOscData[4].state);
    EXPECT_EQ (1u << 4, model.unconfirmedOscSlots);

    bench.setFault (-1, Fault::none);
    x40893_midi::WriteUserDataProcess again (&model);
    ASSERT_EQ (NoError, run (again));
    EXPECT_EQ (1, countOf (bench.getFunctions(), 0x4A));
    EXPECT_EQ (UserUnitSlotState::OnDevice, model.userOscData[4].state);
    EXPECT_EQ (4, model.userOscData[4].slotIndex);
    EXPECT_EQ (makeUnitRecord (40).size(), model.userOscData[4].record.getSize());
    EXPECT_EQ ("", findModelMismatch (model, bench.sim));
    EXPECT_EQ (0u, model.unconfirmedOscSlots);
}

// A clear whose reply time runs out, whether the instrument carried it out or not, leaves its
// slot unconfirmed as a swap or a write would: the write says so, and the next one reads the
// slot before it sends anything, so that a late acknowledgement of the clear cannot pass for
// the reply to a later command.
TEST (TransferUserDataStopped, AClearLeftWithoutAReplyIsMarkedAndReadByTheNextWrite)
{
    for (auto f : { Fault::silent, Fault::lostAck, Fault::brokenAck })
    {
        SCOPED_TRACE (faultName (f));
        InstrumentOnVirtualPorts bench;
        ASSERT_TRUE (bench.portsOpen);
        x40893_data::UserData model;   // every slot empty: exchange 1 clears oscillator slot 0
        {
            x40893_midi::WriteUserDataProcess write (&model);
            bench.setFault (1, f);
            ProcessRunner runner (write);
            EXPECT_NE (NoError, runner.runToEnd());
            EXPECT_EQ (juce::String ("Unconfirmed."), write.getDetailMessage());
        }
        EXPECT_EQ ("1B 04 00", qzmiditest::hex (bench.getRequests().at (1).data() + 6, 3));
        EXPECT_EQ (1u << 0, model.unconfirmedOscSlots);

        bench.setFault (-1, Fault::none);
        const size_t before = (size_t) bench.getNumExchanges();
        {
            x40893_midi::WriteUserDataProcess again (&model);
            ProcessRunner runner (again);
            ASSERT_EQ (NoError, runner.runToEnd());
        }
        const auto requests = bench.getRequests();
        ASSERT_GT (requests.size(), before + 2);
        EXPECT_EQ ("19 04 00", qzmiditest::hex (requests[before + 1].data() + 6, 3));
        EXPECT_EQ ("1B 04 00", qzmiditest::hex (requests[before + 2].data() + 6, 3));
        EXPECT_EQ (0u, model.unconfirmedOscSlots);
    }
}

// When the unconfirmed slots hold none of the units the lists place there, the instrument was
// changed by other means: the write sends nothing and says to receive first; the mark stays.
TEST_F (TransferUserData, UnconfirmedSlotsHoldingOtherUnitsStopTheWriteBeforeItSendsAnything)
{
    RotatedOscillators rotated (bench.sim);
    auto& model = rotated.model;
    {
        x40893_midi::WriteUserDataProcess write (&model);
        bench.setFault (1, Fault::lostAck);
        bench.addFault (2, Fault::silent);
        EXPECT_EQ (ErrorTimeout, run (write));
    }
    bench.sim.setUnit (S::osc, 0, makeUnitRecord (77));
    bench.sim.setUnit (S::osc, 2, makeUnitRecord (78));
    const auto listsBefore = model.userOscData;

    bench.setFault (-1, Fault::none);
    const size_t before = (size_t) bench.getNumExchanges();
    x40893_midi::WriteUserDataProcess write (&model);
    EXPECT_EQ (ErrorReceiveUserCommErr, run (write));
    EXPECT_EQ (juce::String ("Not as listed."), write.getStatusMessage());
    EXPECT_EQ (juce::String ("Receive first."), write.getDetailMessage());
    EXPECT_EQ ((std::vector<int> { 0x7E, 0x19, 0x19 }), functionsFrom (bench, before));
    EXPECT_TRUE (model.userOscData == listsBefore);
    EXPECT_EQ ((1u << 0) | (1u << 2), model.unconfirmedOscSlots);
}

// Cancel pressed while the instrument carries out a swap or a unit write whose acknowledgement
// is then lost, or whose only reply cannot be read (a broken dump in its place): the slots are not
// read back, which would hold the Cancel up for as long again. The write ends cancelled, says
// that the step is unconfirmed and marks its slots; the next write reads them first, finds the
// step carried out, does not send it again and finishes the arrangement.
TEST (TransferUserDataCancel, AStepLeftWithoutAReadableReplyAfterCancelIsMarkedAndReadByTheNextWrite)
{
    // Exchange 1 is the first swap (slots 0 and 2), 4 the write of unit 40 (slot 4).
    struct Step { int exchange; int function; std::uint32_t marked; };
    for (bool brokenReply : { false, true })
    {
        for (auto step : { Step { 1, 0x1E, (1u << 0) | (1u << 2) }, Step { 4, 0x4A, 1u << 4 } })
        {
            SCOPED_TRACE (std::string (brokenReply ? "broken reply" : "lost acknowledgement") + " at exchange " + std::to_string (step.exchange));
            InstrumentOnVirtualPorts bench;
            ASSERT_TRUE (bench.portsOpen);
            RotatedOscillators rotated (bench.sim);
            auto& model = rotated.model;
            model.userOscData[4] = loaded<x40893_data::UserOscData> (40);

            // A slot status reply too short to read, sent as the step arrives.
            std::atomic<int> arrived { 0 };
            bench.beforeAnswer = [&] (const Bytes&)
            {
                if (arrived++ == step.exchange && brokenReply)
                    bench.backend->deliver (bench.ports.sourceIndex, { 0xF0, 0x7D, 0x30, 0x00, 0x01, 0x51, 0x49, 0x04, 0x00, 0x00, 0x00, 0xF7 });
            };

            {
                x40893_midi::WriteUserDataProcess write (&model);
                ProcessRunner runner (write);
                bench.setFault (step.exchange, Fault::lostAck);
                bench.cancelAt (step.exchange, &runner);
                EXPECT_EQ (Canceled, runner.runToEnd());

                EXPECT_EQ (juce::String ("Canceled."), write.getStatusMessage());
                EXPECT_EQ (juce::String ("Unconfirmed."), write.getDetailMessage());
            }
            auto expected = functionsFrom (bench, 0);
            expected.resize ((size_t) step.exchange);
            expected.push_back (step.function);
            EXPECT_EQ (expected, bench.getFunctions()) << "something went out after the step";
            EXPECT_EQ (step.marked, model.unconfirmedOscSlots);

            bench.setFault (-1, Fault::none);
            const auto stepRequest = bench.getRequests()[(size_t) step.exchange];
            const size_t before = (size_t) bench.getNumExchanges();
            {
                x40893_midi::WriteUserDataProcess again (&model);
                ProcessRunner runner (again);
                ASSERT_EQ (NoError, runner.runToEnd());
            }
            const auto all = bench.getRequests();
            EXPECT_EQ (0x19, functionsFrom (bench, before).at (1)) << "the marked slots are not read first";
            EXPECT_EQ (std::find (all.begin() + (long) before, all.end(), stepRequest), all.end()) << "the step was sent again";
            EXPECT_EQ ((std::vector<int> { 31, 32, 30 }), RotatedOscillators::onInstrument (bench.sim));
            EXPECT_EQ (40, unitIdOnInstrument (bench.sim, S::osc, 4));
            EXPECT_EQ ("", findModelMismatch (model, bench.sim));
            EXPECT_EQ (0u, model.unconfirmedOscSlots);
        }
    }
}
