/*
 * Tests a background sender that keeps only the newest handed-over value. It is driven first
 * through a number sender the test controls, then through the communication manager against a
 * simulated instrument on virtual ports. Gate freezes a sender thread at a chosen point (inside a
 * send, as the thread ends, or before the instrument answers) and releases it later, so hand-overs
 * land exactly in that window. NumberSender records every value it is asked to send under its own
 * mutex and reports success through an optional predicate. The instrument tests read back what the
 * simulator stored and how many exchanges or dumps it counted.
 */
#include "TransferTestSupport.h"

#include "midi/senders/AsyncCurrentValueTransmitter.h"
#include "midi/communication/MidiCommunicationManager.h"

#include <condition_variable>
#include <cstring>
#include <thread>

using namespace qztransfertest;

namespace
{
// Holds whoever arrives until it is opened.
class Gate
{
public:
    // Counts this arrival and wakes any waitForArrivals caller before blocking; once open has been
    // called, every later arrival passes straight through.
    void arriveAndWait()
    {
        std::unique_lock<std::mutex> l (m);
        ++arrivals;
        cv.notify_all();
        cv.wait (l, [this] { return isOpen; });
    }

    // Returns false if fewer than n threads have arrived within the timeout, so a test can assert
    // instead of hanging.
    bool waitForArrivals (int n, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> l (m);
        return cv.wait_for (l, std::chrono::milliseconds (timeoutMs), [&] { return arrivals >= n; });
    }

    // The flag is set under the mutex before notifying, so a thread between checking the predicate
    // and starting to wait cannot miss the release.
    void open()
    {
        std::lock_guard<std::mutex> l (m);
        isOpen = true;
        cv.notify_all();
    }

private:
    std::mutex m;
    std::condition_variable cv;
    int arrivals = 0;
    bool isOpen = false;
};

// A sender of plain numbers whose send the test controls.
class NumberSender final : public x40893_midi::AsyncCurrentValueTransmitter<int>
{
public:
    NumberSender() : AsyncCurrentValueTransmitter<int> ("NumberSender") {}
    // Stopping here, before the members below are destroyed, keeps a running send from touching
    // the destroyed mutex and vector, since a derived object's members are destroyed before its
    // base.
    ~NumberSender() override { stop(); }

    // Returns a copy taken under the lock, so the test can inspect it while the sender thread
    // keeps appending.
    std::vector<int> getSent() const
    {
        std::lock_guard<std::mutex> l (lock);
        return sent;
    }

    // Waits until the sender has decided to end and its thread is gone.
    bool waitUntilIdle (int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        // Both flags must be clear before this returns true; with the default timeout it polls
        // once per millisecond for about ten seconds.
        while (isBusy() || isThreadRunning())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (1);
        }
        return true;
    }

    Gate* gate = nullptr;                   // holds the first send when set
    Gate* endGate = nullptr;                // holds the first thread that is about to end
    std::function<bool (int)> succeeds;     // the outcome of a send; success when unset

protected:
    bool send (const int& value) override
    {
        // Only the very first value ever recorded is held at the gate; later sends pass freely,
        // which lets a test hand over values while exactly one send is in progress.
        bool first;
        {
            std::lock_guard<std::mutex> l (lock);
            first = sent.empty();
            sent.push_back (value);
        }
        // The gate is waited on outside the lock, so getSent stays callable from the test while
        // the send is held.
        if (first && gate != nullptr)
            gate->arriveAndWait();
        // An unset predicate means every send succeeds.
        return succeeds == nullptr || succeeds (value);
    }

    void copyTravellingFields (const int& from, int& to) override { to = from; }

    void threadEnding() override
    {
        // exchange clears the pointer, so only the first thread to end is held and later bursts
        // end freely.
        if (auto* g = std::exchange (endGate, nullptr))
            g->arriveAndWait();
    }

private:
    // mutable so the const getSent can lock it.
    mutable std::mutex lock;
    std::vector<int> sent;
};
} // namespace

// handOver (0) starts a send that blocks at the gate; the ten hand-overs made while it is held
// leave only the newest pending, so after opening exactly one more send follows, with 10: sent is
// {0, 10} and nothing stays pending.
TEST (Sender, TenHandOversDuringOneSendGiveOneMoreSendWithTheTenth)
{
    Gate gate;
    NumberSender sender;
    sender.gate = &gate;

    sender.handOver (0);
    ASSERT_TRUE (gate.waitForArrivals (1));
    for (int i = 1; i <= 10; ++i)
        sender.handOver (i);
    gate.open();

    ASSERT_TRUE (sender.waitUntilIdle());
    EXPECT_EQ ((std::vector<int> { 0, 10 }), sender.getSent());
    EXPECT_FALSE (sender.isPending());
}

// Each burst ends with its thread gone, and a second hand-over of an equal value starts a fresh
// thread and sends it again rather than being skipped as unchanged.
TEST (Sender, AnIdleSenderStartsAThreadForEachBurst)
{
    NumberSender sender;
    EXPECT_FALSE (sender.isThreadRunning());

    sender.handOver (1);
    ASSERT_TRUE (sender.waitUntilIdle());
    EXPECT_FALSE (sender.isThreadRunning());

    sender.handOver (1);   // the same value again is sent again
    ASSERT_TRUE (sender.waitUntilIdle());
    EXPECT_EQ ((std::vector<int> { 1, 1 }), sender.getSent());
}

TEST (Sender, AValueArrivingAsTheThreadEndsIsStillSent)
{
    Gate endGate;
    NumberSender sender;
    sender.endGate = &endGate;

    sender.handOver (1);
    ASSERT_TRUE (endGate.waitForArrivals (1));   // sent 1, found nothing pending, not yet gone

    // The gate is opened from another thread after 20 ms, so handOver (2) runs while the first
    // thread is held in threadEnding and the test does not hang whether or not handOver waits for
    // that thread.
    std::thread opener ([&]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        endGate.open();
    });
    sender.handOver (2);
    opener.join();

    ASSERT_TRUE (sender.waitUntilIdle());
    EXPECT_EQ ((std::vector<int> { 1, 2 }), sender.getSent());
}

TEST (Sender, TheNewestValueIsSentWhateverTheTiming)
{
    // Hand-overs at every distance from the end of a send: some land while the thread is
    // deciding to end. Whatever the timing, the last value handed over is the last one sent.
    NumberSender sender;
    // A fixed seed makes the sequence of pauses the same on every run.
    juce::Random random (5);

    for (int i = 0; i < 3000; ++i)
    {
        sender.handOver (i);
        const int pause = random.nextInt (40);
        // volatile keeps the empty loop from being removed, giving a busy pause of 0 to 1950
        // iterations (nextInt (40) times 50).
        for (volatile int spin = 0; spin < pause * 50; ++spin) {}

        // At i = 99, 199 and so on, the test waits for the burst to end and checks that this value
        // was the last one sent.
        if (i % 100 == 99)
        {
            ASSERT_TRUE (sender.waitUntilIdle());
            const auto sent = sender.getSent();
            ASSERT_FALSE (sent.empty());
            ASSERT_EQ (i, sent.back()) << "value " << i << " was left unsent";
        }
    }

    const auto sent = sender.getSent();
    // Sorted with no two equal neighbours means strictly increasing: no value was sent twice or
    // after a newer one.
    EXPECT_TRUE (std::is_sorted (sent.begin(), sent.end()));
    EXPECT_EQ (sent.end(), std::adjacent_find (sent.begin(), sent.end()));
}

TEST (Sender, StopLetsTheSendFinishAndDropsWhatWaits)
{
    Gate gate;
    NumberSender sender;
    sender.gate = &gate;

    sender.handOver (1);
    ASSERT_TRUE (gate.waitForArrivals (1));
    sender.handOver (2);
    EXPECT_TRUE (sender.isPending());

    // The opener releases the held send only after stop has asked the thread to exit, so the send
    // of 1 ends during stop and the pending 2 must be dropped, leaving sent as {1}.
    std::thread opener ([&]
    {
        while (! sender.threadShouldExit())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        gate.open();
    });
    sender.stop();   // returns only once the held send has ended
    opener.join();

    EXPECT_FALSE (sender.isThreadRunning());
    EXPECT_FALSE (sender.isPending());
    EXPECT_EQ ((std::vector<int> { 1 }), sender.getSent());

    // A stopped sender starts again with the next hand-over.
    sender.handOver (3);
    ASSERT_TRUE (sender.waitUntilIdle());
    EXPECT_EQ ((std::vector<int> { 1, 3 }), sender.getSent());
}

// Value 1 fails and is not retried; the next hand-over sends 2, giving {1, 2}.
TEST (Sender, AFailedSendIsNotRepeated)
{
    NumberSender sender;
    sender.succeeds = [] (int v) { return v != 1; };

    sender.handOver (1);
    ASSERT_TRUE (sender.waitUntilIdle());
    sender.handOver (2);
    ASSERT_TRUE (sender.waitUntilIdle());
    EXPECT_EQ ((std::vector<int> { 1, 2 }), sender.getSent());
}

//==============================================================================
namespace
{
// Each test gets a fresh bench; SetUp asserts that its ports opened and fetches the manager
// singleton the tests drive.
class SenderOnInstrument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bench.portsOpen);
        manager = Singleton<x40893_midi::MidiCommunicationManager>::getInstance();
    }

    static x40893_data::ProgramData programNamed (const juce::String& name)
    {
        x40893_data::ProgramData p;
        p.setProgramName (name);
        return p;
    }

    // The simulator's count of current-program requests, used by these tests as the number of
    // program dumps that reached it.
    int currentProgramDumps() const { return bench.sim.requestCount (qztest::SimulatedInstrument::Request::currentProgram); }

    juce::String currentProgramName() const
    {
        x40893_data::ProgramData p;
        // Copies the simulator's stored current program into a ProgramData so its name can be read
        // through the same type that was sent.
        std::memcpy (p.binary, bench.sim.currentProgram.data(), 1024);
        return p.getProgramName().trimEnd();   // names are padded with spaces
    }

    bool waitUntilIdle (juce::Thread& sender)
    {
        // Polls up to 10000 times at 1 ms; only the thread flag is checked here, unlike
        // NumberSender::waitUntilIdle.
        for (int i = 0; i < 10000 && sender.isThreadRunning(); ++i)
            juce::Thread::sleep (1);
        return ! sender.isThreadRunning();
    }

    InstrumentOnVirtualPorts bench;
    x40893_midi::MidiCommunicationManager* manager = nullptr;
};
} // namespace

TEST_F (SenderOnInstrument, TenProgramHandOversDuringOneSendGiveTwoSends)
{
    Gate gate;
    // Holds the first message whose byte 6 is 0x40, the byte the builder tests show at that
    // position in a current program dump, before the simulator answers; once one dump is counted,
    // later ones pass.
    bench.beforeAnswer = [&] (const Bytes& m)
    {
        if (m.size() > 6 && m[6] == 0x40 && currentProgramDumps() == 0)
            gate.arriveAndWait();
    };

    manager->transmitCurrentProgram (programNamed ("First"));
    ASSERT_TRUE (gate.waitForArrivals (1));
    for (int i = 1; i <= 10; ++i)
        manager->transmitCurrentProgram (programNamed ("Program " + juce::String (i)));
    gate.open();

    ASSERT_TRUE (waitUntilIdle (manager->getProgramSender()));
    // One dump for "First" and one for the newest, "Program 10"; the nine in between were replaced
    // while pending.
    EXPECT_EQ (2, currentProgramDumps());
    EXPECT_EQ (juce::String ("Program 10"), currentProgramName());
}

TEST_F (SenderOnInstrument, NothingIsSentWhileTransmissionIsDisabled)
{
    // With busy set, each transmit call is dropped: no sender thread starts and nothing is left
    // pending.
    manager->busy = true;
    manager->transmitCurrentProgram (programNamed ("Dropped"));
    x40893_data::TuneScaleData scale;
    manager->transmitCurrentTuneScale (scale);
    manager->transmitCurrentTuneOct (x40893_data::TuneOctData());
    EXPECT_FALSE (manager->getProgramSender().isThreadRunning());
    EXPECT_FALSE (manager->getTuneScaleSender().isThreadRunning());
    EXPECT_FALSE (manager->getTuneOctSender().isPending());

    // Clearing the flag sends nothing by itself: only the next hand-over does.
    manager->busy = false;
    EXPECT_FALSE (manager->getProgramSender().isThreadRunning());
    // No exchange reached the simulator during or after the disabled period.
    EXPECT_EQ (0, bench.getNumExchanges());

    manager->transmitCurrentProgram (programNamed ("Sent"));
    ASSERT_TRUE (waitUntilIdle (manager->getProgramSender()));
    EXPECT_EQ (1, currentProgramDumps());
    EXPECT_EQ (juce::String ("Sent"), currentProgramName());
}

TEST_F (SenderOnInstrument, ScaleAndOctaveTravelAsTheCurrentTuning)
{
    x40893_data::TuneScaleData scale;
    scale.binary[60 * 3 + 1] = 0x55;
    scale.updateHash();
    x40893_data::TuneOctData octave;
    octave.binary[4] = 0x22;
    octave.updateHash();

    manager->transmitCurrentTuneScale (scale);
    manager->transmitCurrentTuneOct (octave);
    ASSERT_TRUE (waitUntilIdle (manager->getTuneScaleSender()));
    ASSERT_TRUE (waitUntilIdle (manager->getTuneOctSender()));

    // The simulator's current scale and octave must match the sent tables byte for byte, over 384
    // and 36 bytes, the body sizes the builder tests use for scale and octave dumps.
    EXPECT_EQ (0, std::memcmp (scale.binary, bench.sim.currentScale.data(), 384));
    EXPECT_EQ (0, std::memcmp (octave.binary, bench.sim.currentOctave.data(), 36));
}

TEST_F (SenderOnInstrument, AFailedBackgroundSendIsDroppedQuietly)
{
    bench.setFault (1, Fault::nak);   // the first dump, after the inquiry
    manager->transmitCurrentProgram (programNamed ("Refused"));
    ASSERT_TRUE (waitUntilIdle (manager->getProgramSender()));
    // Two exchanges, the inquiry and the refused dump; the failure is not retried and the stored
    // name is not "Refused".
    EXPECT_EQ (2, bench.getNumExchanges());
    EXPECT_NE (juce::String ("Refused"), currentProgramName());

    manager->transmitCurrentProgram (programNamed ("Taken"));
    ASSERT_TRUE (waitUntilIdle (manager->getProgramSender()));
    // The next hand-over costs another inquiry and dump, bringing the count to 4.
    EXPECT_EQ (4, bench.getNumExchanges());
    EXPECT_EQ (juce::String ("Taken"), currentProgramName());
}

TEST_F (SenderOnInstrument, ManagerIsGoneOnlyAfterTheSendUnderWay)
{
    Gate gate;
    // Holds the scale dump, byte 6 of 0x44 as in the builder tests' scale dumps, before the
    // simulator answers, so deletion starts while that send is under way.
    bench.beforeAnswer = [&] (const Bytes& m)
    {
        if (m.size() > 6 && m[6] == 0x44)
            gate.arriveAndWait();
    };

    manager->transmitCurrentTuneScale (x40893_data::TuneScaleData());
    ASSERT_TRUE (gate.waitForArrivals (1));

    auto& sender = manager->getTuneScaleSender();
    // Releases the held send only once destruction has asked the sender thread to exit; the checks
    // after the join then see the singleton gone and the one scale write completed.
    std::thread opener ([&]
    {
        while (! sender.threadShouldExit())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        gate.open();
    });
    delete manager;
    opener.join();
    EXPECT_FALSE (Singleton<x40893_midi::MidiCommunicationManager>::hasInstance());
    EXPECT_EQ (1, bench.sim.requestCount (qztest::SimulatedInstrument::Request::scaleWrite));
}

TEST_F (SenderOnInstrument, ManySendsWhileTheMessageLoopRunsEndWithTheNewest)
{
    // Every send builds its process on the sender's thread and destroys it there while the
    // message thread dispatches; the sanitizers see a delivery that meets one being destroyed.
    // With the ports closed each send fails at once, right after setting its error texts.
    auto* devices = Singleton<midi::MidiDeviceManager>::getInstance();
    auto& sender = manager->getProgramSender();
    // Hands over count programs, pumping the message loop for 1 ms after each, then keeps pumping
    // for up to 10000 rounds until the sender is neither busy nor running, and returns whether it
    // got there.
    const auto handOverWhileDispatching = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            manager->transmitCurrentProgram (programNamed ("Program " + juce::String (i)));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        for (int i = 0; i < 10000 && (sender.isBusy() || sender.isThreadRunning()); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return ! sender.isBusy() && ! sender.isThreadRunning();
    };

    // With the ports closed, all 300 sends fail before any exchange.
    devices->closePorts();
    ASSERT_TRUE (handOverWhileDispatching (300));
    EXPECT_EQ (0, bench.getNumExchanges());

    ASSERT_TRUE (devices->openPorts());
    ASSERT_TRUE (handOverWhileDispatching (60));
    EXPECT_GE (currentProgramDumps(), 1);
    // After reopening, at least one dump goes out and the stored name is the last one handed over,
    // "Program 59".
    EXPECT_EQ (juce::String ("Program 59"), currentProgramName());
}
