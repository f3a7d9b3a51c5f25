#include "app/ApplicationQuit.h"
#include "app/InstanceHandOver.h"
#include "platform/QuitSignal.h"
#include "platform/SingleInstanceChannel.h"
#include "support/SingleInstanceChannelNames.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <thread>

using platform::SingleInstanceChannel;
using x40893_application::InstanceHandOver;

namespace
{
// The hand-over's calls to the message thread, held until the test runs them: the test decides
// what happens between a line's arrival and its call.
struct HeldCalls
{
    InstanceHandOver::Poster poster()
    {
        return [this] (std::function<void()> call)
        {
            const std::lock_guard<std::mutex> guard (lock);
            calls.push_back (std::move (call));
            posted.notify_all();
            return true;
        };
    }

    // Waits (10 s at most) until n calls have been posted.
    bool waitFor (size_t n)
    {
        std::unique_lock<std::mutex> guard (lock);
        return posted.wait_for (guard, std::chrono::seconds (10), [&] { return calls.size() >= n; });
    }

    size_t count()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return calls.size();
    }

    // Runs the call at 'index' on this (the message) thread.
    void run (size_t index)
    {
        std::function<void()> call;
        {
            const std::lock_guard<std::mutex> guard (lock);
            call = calls.at (index);
        }
        call();
    }

    std::mutex lock;
    std::condition_variable posted;
    std::vector<std::function<void()>> calls;
};

// A line handed over from another thread, as the channel's listener does; its answer comes later.
std::future<bool> handOverLater (InstanceHandOver& handOver, const juce::String& line)
{
    return std::async (std::launch::async, [&handOver, line] { return handOver.receive (line); });
}

template <typename Result>
bool isAnswered (std::future<Result>& answer, int withinMs = 0)
{
    return answer.wait_for (std::chrono::milliseconds (withinMs)) == std::future_status::ready;
}

struct ScopedFolder
{
    ScopedFolder() : folder (juce::File::createTempFile ("qz-handover").getNonexistentSibling()) { folder.createDirectory(); }
    ~ScopedFolder() { folder.deleteRecursively(); }
    juce::File folder;
};
} // namespace

TEST (InstanceHandOver, ALineIsTakenOnlyAsItsCallRunsOnTheMessageThread)
{
    HeldCalls held;
    juce::StringArray delivered;
    InstanceHandOver handOver ([&] (const juce::String& line) { delivered.add (line); }, held.poster());

    // Before the open a line waits, unanswered: its later start may not end yet.
    auto early = handOverLater (handOver, "early");
    EXPECT_FALSE (isAnswered (early, 200));
    EXPECT_EQ (held.count(), 0u);

    // The open posts it; it is answered once its call has run, and then taken.
    handOver.open();
    ASSERT_TRUE (held.waitFor (1));
    EXPECT_FALSE (isAnswered (early, 200));
    held.run (0);
    ASSERT_TRUE (isAnswered (early, 10000));
    EXPECT_TRUE (early.get());
    EXPECT_EQ (delivered, juce::StringArray ({ "early" }));

    // So is one that arrives while it is open.
    auto next = handOverLater (handOver, "next");
    ASSERT_TRUE (held.waitFor (2));
    EXPECT_FALSE (isAnswered (next, 200));
    held.run (1);
    ASSERT_TRUE (isAnswered (next, 10000));
    EXPECT_TRUE (next.get());
    EXPECT_EQ (delivered, juce::StringArray ({ "early", "next" }));
}

// SIGTERM between a line's arrival (where it used to be acknowledged) and its call on the message
// thread: the quitting application must not take it, and the later start that sent it becomes the
// instance once this one has gone. Once as the signal is only noted (its quit not yet on the
// message thread, as on a loaded machine), once after its quit has run.
TEST (InstanceHandOver, ALineWhoseCallComesAfterAQuitSignalIsRefusedAndItsStartBecomesTheInstance)
{
    for (const bool quitHasRun : { false, true })
    {
        SCOPED_TRACE (quitHasRun ? "the signal's quit has run" : "the signal is only noted");
        ScopedFolder dir;
        int quits = 0;
        x40893_application::setQuitHandler ([&] { ++quits; });
        platform::QuitSignal signals;
        signals.listen ([] { x40893_application::quitApplicationAtOnce(); });

        HeldCalls held;
        juce::StringArray delivered;
        InstanceHandOver handOver ([&] (const juce::String& line) { delivered.add (line); }, held.poster());
        handOver.open();

        auto first = std::make_unique<SingleInstanceChannel> (dir.folder, "qz");
        ASSERT_EQ (first->start ({}, [&] (const juce::String& line) { return handOver.receive (line); }),
                   SingleInstanceChannel::StartResult::listening);

        auto later = std::async (std::launch::async, [&]
        {
            SingleInstanceChannel channel (dir.folder, "qz", { 2000, 60000, 60000 });
            const auto result = channel.start ("/a/library.pvlnqzlib", nullptr);
            return std::make_pair (result, channel.isListening());
        });

        // The line is on its way to the message thread: here the signal comes.
        ASSERT_TRUE (held.waitFor (1));
        ASSERT_EQ (std::raise (SIGTERM), 0);
        EXPECT_TRUE (platform::QuitSignal::hasCome());
        if (quitHasRun)
            ASSERT_TRUE (qztest::pumpUntil ([&] { return quits == 1; }));

        held.run (0);
        EXPECT_TRUE (delivered.isEmpty());

        // The later start is left unanswered and keeps trying; once this instance is gone it
        // listens itself.
        EXPECT_FALSE (isAnswered (later, 200));
        first.reset();
        ASSERT_TRUE (isAnswered (later, 20000));
        const auto [result, listening] = later.get();
        EXPECT_EQ (result, SingleInstanceChannel::StartResult::listening);
        EXPECT_TRUE (listening);

        ASSERT_TRUE (qztest::pumpUntil ([&] { return quits == 1; }));
        signals.stopListening();
        x40893_application::setQuitHandler ({});
    }
}

TEST (InstanceHandOver, ClosedOrNotComeToInTimeALineIsRefusedAndNeverDelivered)
{
    HeldCalls held;
    juce::StringArray delivered;
    auto handOver = std::make_unique<InstanceHandOver> ([&] (const juce::String& line) { delivered.add (line); },
                                                        held.poster(), 300);
    handOver->open();

    // The message thread does not come to it in time: refused, and its call, when it comes at
    // last, passes it by.
    auto slow = handOverLater (*handOver, "too slow");
    ASSERT_TRUE (held.waitFor (1));
    ASSERT_TRUE (isAnswered (slow, 10000));
    EXPECT_FALSE (slow.get());
    held.run (0);

    // The close refuses one on its way at once, and every one after it, also when its call runs.
    auto onItsWay = handOverLater (*handOver, "on its way");
    ASSERT_TRUE (held.waitFor (2));
    handOver->close();
    ASSERT_TRUE (isAnswered (onItsWay, 100));
    EXPECT_FALSE (onItsWay.get());
    EXPECT_FALSE (handOver->receive ("after the close"));
    held.run (1);

    // A call on its way may outlive the hand-over; it reaches nobody.
    handOver->open();
    auto orphan = handOverLater (*handOver, "orphan");
    ASSERT_TRUE (held.waitFor (3));
    handOver.reset();
    ASSERT_TRUE (isAnswered (orphan, 100));
    EXPECT_FALSE (orphan.get());
    held.run (2);

    EXPECT_TRUE (delivered.isEmpty());
    EXPECT_EQ (held.count(), 3u);
}
