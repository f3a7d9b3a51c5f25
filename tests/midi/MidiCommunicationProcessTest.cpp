/*
 * Tests the error-code table and the pairing of a communication process with the thread that runs
 * it. LoopingProcess is the shared subject: its run spins until the thread is asked to exit or its
 * finish flag is set, and it records how often it ran and whether an exit was already requested on
 * entry. CountingObserver counts process-change and thread-finished callbacks, so each test can
 * tell how many notifications reached the message thread. Setters called from any thread are
 * checked to post a notification only while an observer is registered, and only one per batch of
 * changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <type_traits>

#include "base/CQRVResource.h"
#include "base/ScopedListenerRegistration.h"
#include "midi/communication/MidiCommunicationError.h"
#include "midi/communication/MidiCommunicationProcess.h"
#include "midi/communication/MidiCommunicationThread.h"

namespace
{
class MidiCommunicationProcessTest : public ::testing::Test
{
protected:
    // Deletes every juce DeletedAtShutdown object after each test, so such objects do not carry
    // state from one test into the next.
    void TearDown() override { juce::DeletedAtShutdown::deleteAll(); }

    // Pumps the message loop in 5 ms slices, at most 500 times (about 2.5 s), then returns whether
    // or not done holds; the callers' own expectations catch a timeout.
    static void pumpUntil (const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && ! done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
};

class LoopingProcess : public midi::MidiCommunicationProcess
{
public:
    int run() override
    {
        ++runs;
        // Read before the loop, so a request made before the thread started is recorded here.
        exitRequestedAtStart = shouldExit();
        while (! shouldExit() && ! finish.load())
            juce::Thread::sleep (1);
        // 7 stands for a run that ended of its own accord; it differs from NoError and Canceled,
        // so a test can see that run's own return value reached getResult.
        return shouldExit() ? Canceled : 7;
    }

    bool isSucceeded (int result) override { return result == NoError; }
    juce::String getTitle() override       { return "Test"; }
    bool isCancellable() override          { return true; }

    // Atomic because the worker thread writes these fields while the test thread reads them.
    std::atomic<int> runs { 0 };
    std::atomic<bool> finish { false };
    std::atomic<bool> exitRequestedAtStart { false };
};

struct CountingObserver : midi::MidiCommunicationProcessObserver, midi::MidiCommunicationThreadListener
{
    void communicationProcessChanged() override { ++processCalls; }
    void communicationThreadFinished() override { ++threadCalls; }
    int processCalls = 0, threadCalls = 0;
};
}

TEST_F (MidiCommunicationProcessTest, EveryCodeHasItsStatusAndDetailKey)
{
    // Ordered by code from 0, because the loop pairs names[code] with code.
    const char* names[] = { "NoError", "Canceled", "ErrorFailedToOpenDialog", "ErrorTimeout", "ErrorTargetDevice",
                            "ErrorReceiveNakOnReceive", "ErrorReceiveNakOnWrite", "ErrorReceiveWriteError",
                            "ErrorMessageBroken", "ErrorReceiveUserCommErr" };

    for (int code = 0; code < numMidiCommunicationErrors; ++code)
    {
        const auto status = "MidiCommunication" + juce::String (names[code]);
        EXPECT_EQ (getErrorStatusMessageKey (code), status);
        // Only Canceled reuses its status key as its detail key. For example, code 4 gives
        // "MidiCommunicationErrorTargetDevice" and "MidiCommunicationErrorTargetDeviceDetail".
        EXPECT_EQ (getErrorDetailMessageKey (code), code == Canceled ? status : status + "Detail");
    }

    // Pins the last code at 9, so 10 is the first out-of-range code, and it gets empty keys just
    // as -1 does.
    EXPECT_EQ (ErrorReceiveUserCommErr, 9);
    EXPECT_TRUE (getErrorStatusMessageKey (10).isEmpty());
    EXPECT_TRUE (getErrorDetailMessageKey (-1).isEmpty());
}

TEST_F (MidiCommunicationProcessTest, MessagesAreTranslatedThroughTheTextTable)
{
    // The canceled key is written in lower case here, yet it is found for
    // "MidiCommunicationCanceled", so the lookup ignores letter case.
    ASSERT_TRUE (Singleton<CQRVResource>::getInstance()->loadTableFromText (
        "<Strings><MidiCommunicationErrorTargetDevice Text=\"Another device answered.\"/>"
        "<midicommunicationcanceled Text=\"Canceled.\"/></Strings>"));

    EXPECT_EQ (getErrorStatusMessage (ErrorTargetDevice), "Another device answered.");
    EXPECT_TRUE (getErrorDetailMessage (ErrorTargetDevice).isEmpty());   // key missing from the table
    EXPECT_EQ (getErrorStatusMessage (Canceled), "Canceled.");
    EXPECT_EQ (getErrorDetailMessage (Canceled), "Canceled.");

    LoopingProcess process;
    // Fills both the status and the detail message from the code's translations; the detail is
    // empty because the table has no Detail key.
    process.setErrorMessages (ErrorTargetDevice);
    EXPECT_EQ (process.getStatusMessage(), "Another device answered.");
    EXPECT_TRUE (process.getDetailMessage().isEmpty());
}

TEST_F (MidiCommunicationProcessTest, UpdatesFromAWorkerReachObserversCollapsed)
{
    LoopingProcess process;
    CountingObserver observer;
    process.addListener (&observer);

    // The worker makes 201 setter calls before anything is pumped. The single
    // handleUpdateNowIfNeeded below must deliver one notification carrying the last values.
    std::thread worker ([&]
    {
        for (int i = 1; i <= 100; ++i)
        {
            process.setStatusMessage ("Program " + juce::String (i));
            process.setProgress ((float) i / 100.0f);
        }
        process.setDetailMessage ("done");
    });
    worker.join();

    process.handleUpdateNowIfNeeded();
    EXPECT_EQ (observer.processCalls, 1);
    EXPECT_EQ (process.getStatusMessage(), "Program 100");
    EXPECT_EQ (process.getDetailMessage(), "done");
    EXPECT_FLOAT_EQ (process.getProgress(), 1.0f);

    // Progress is clamped to the range 0 to 1.
    process.setProgress (1.5f);
    EXPECT_FLOAT_EQ (process.getProgress(), 1.0f);
    process.setProgress (-0.5f);
    EXPECT_FLOAT_EQ (process.getProgress(), 0.0f);

    process.removeListener (&observer);
}

TEST_F (MidiCommunicationProcessTest, ThreadRunsTheProcessOnceAndReportsOnTheMessageThread)
{
    LoopingProcess process;
    process.finish = true;
    CountingObserver listener;

    midi::MidiCommunicationThread thread (&process);
    EXPECT_EQ (thread.getThreadName(), "MidiCommunicationThread");
    thread.addListener (&listener);
    thread.startThread();

    pumpUntil ([&] { return listener.threadCalls > 0; });
    EXPECT_EQ (listener.threadCalls, 1);
    EXPECT_EQ (thread.getResult(), 7);
    // Constructing the thread registers it with the process.
    EXPECT_EQ (process.getThread(), &thread);

    // Starting it again does not run the process a second time.
    thread.waitForThreadToExit (-1);
    // After a completed run, a restart leaves runs at 1.
    thread.startThread();
    thread.waitForThreadToExit (-1);
    EXPECT_EQ (process.runs.load(), 1);

    thread.removeListener (&listener);
}

TEST_F (MidiCommunicationProcessTest, DestroyingARunningThreadStopsItFirst)
{
    LoopingProcess process;

    {
        // finish stays false, so run loops until the thread is asked to exit. The destructor must
        // therefore signal the exit and wait, or this scope would not end.
        midi::MidiCommunicationThread thread (&process);
        thread.startThread();
        while (process.runs.load() == 0)
            juce::Thread::sleep (1);
    }

    // The process saw the exit request; no one was left running on a destroyed object.
    EXPECT_EQ (process.runs.load(), 1);
}

TEST_F (MidiCommunicationProcessTest, AnExitRequestedBeforeTheStartHoldsForTheRun)
{
    // Cancel pressed before the thread could start (while a device search ran): the process
    // must see the request before it sends anything, not only after a later repeat of it.
    LoopingProcess process;
    // With finish set, the loop would end at once anyway, so a Canceled result can only come from
    // the early exit request.
    process.finish = true;

    midi::MidiCommunicationThread thread (&process);
    thread.signalThreadShouldExit();
    thread.startThread();
    thread.waitForThreadToExit (-1);

    EXPECT_EQ (process.runs.load(), 1);
    EXPECT_TRUE (process.exitRequestedAtStart.load());
    EXPECT_EQ (thread.getResult(), Canceled);
}

TEST_F (MidiCommunicationProcessTest, OnlyAProcessWithObserversPostsToTheMessageThread)
{
    // A background send has no observer and dies on its own thread: it must leave nothing in
    // flight there. Every setter is tried, with and without an observer.
    const std::vector<std::function<void (midi::MidiCommunicationProcess&)>> setters {
        [] (midi::MidiCommunicationProcess& p) { p.setProgress (0.5f); },
        [] (midi::MidiCommunicationProcess& p) { p.setStatusMessage ("status"); },
        [] (midi::MidiCommunicationProcess& p) { p.setDetailMessage ("detail"); },
        [] (midi::MidiCommunicationProcess& p) { p.setErrorMessages (ErrorTimeout); },
    };

    for (size_t i = 0; i < setters.size(); ++i)
    {
        SCOPED_TRACE (i);
        LoopingProcess process;
        CountingObserver observer;

        // With no observer registered, a setter must not leave an update pending.
        setters[i] (process);
        EXPECT_FALSE (process.isUpdatePending());

        process.addListener (&observer);
        setters[i] (process);
        EXPECT_TRUE (process.isUpdatePending());
        process.handleUpdateNowIfNeeded();
        EXPECT_EQ (observer.processCalls, 1);

        // Removing the last observer turns the posting off again.
        process.removeListener (&observer);
        setters[i] (process);
        EXPECT_FALSE (process.isUpdatePending());
    }
}

TEST_F (MidiCommunicationProcessTest, AnObserverHearsChangesWhicheverWayItRegisters)
{
    // The process's observer list is out of reach: an observer added to it directly would pass
    // by the switch that makes the process post its changes, and never hear one.
    static_assert (! std::is_convertible_v<midi::MidiCommunicationProcess*,
                                           ListenerHolder<midi::MidiCommunicationProcessObserver>*>,
                   "observers must be added through the process");

    // What remains: the process's addListener (OnlyAProcessWithObserversPostsToTheMessageThread)
    // and the registration an observer holds as a member.
    LoopingProcess process;
    CountingObserver observer;
    {
        // The registration adds the observer on construction and removes it on destruction, as the
        // listener count of 0 after the scope shows.
        const ScopedListenerRegistration<midi::MidiCommunicationProcess, midi::MidiCommunicationProcessObserver>
            registration (process, observer);
        process.setProgress (0.5f);
        EXPECT_TRUE (process.isUpdatePending());
        process.handleUpdateNowIfNeeded();
        EXPECT_EQ (observer.processCalls, 1);
    }

    EXPECT_EQ (process.getNumListeners(), 0);
    process.setProgress (0.75f);
    EXPECT_FALSE (process.isUpdatePending());
}
