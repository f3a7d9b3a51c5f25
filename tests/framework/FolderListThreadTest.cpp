// The file chooser's folder list reads its folder on a thread of its own. As this build changes it
// (cmake/FrameworkPatches.cmake), the list leaves the thread once it has read the folder, and the
// thread sleeps until a list is handed to it again: before, the list asked to be called every
// 500 ms for nothing and the thread woke every 500 ms with no one to call, some 4 wake-ups a
// second for as long as a chooser stayed open. A refresh still reads the folder again.

#include "support/FolderRemoval.h"
#include "support/ThreadSleeps.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace
{
// Waits (sleeping 10 ms at a time) until the condition holds or the time is up.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    return condition();
}

// Called once on the thread, to learn its id, and then leaves it.
struct ThreadIdProbe final : public juce::TimeSliceClient
{
    int useTimeSlice() override
    {
        id = qztest::ThreadSleeps::currentThread();
        return -1;
    }
    std::atomic<pid_t> id { 0 };
};

// A folder of its own, removed with all it holds.
struct TemporaryFolder
{
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { qztest::removeFolder (folder); }
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("qz-folder-list", "", false);
};

// A thread that is never woken is never done: a wait that ends only on the fault's absence.
constexpr int patienceMs = 60000;
} // namespace

TEST (FolderListThread, SleepsOnceTheFolderIsReadAndReadsItAgainOnARefresh)
{
    const TemporaryFolder temporary;
    const auto& folder = temporary.folder;
    ASSERT_TRUE (folder.isDirectory());
    for (const auto* name : { "a.pvlnqzlib", "b.pvlnqzlib", "c.pvlnqzlib" })
        ASSERT_TRUE (folder.getChildFile (name).create());

    juce::TimeSliceThread thread ("folder list");
    thread.startThread();
    ThreadIdProbe probe;
    thread.addTimeSliceClient (&probe);
    ASSERT_TRUE (waitUntil ([&] { return probe.id != 0; }, patienceMs)) << "the thread called no one";

    juce::DirectoryContentsList list (nullptr, thread);
    list.setDirectory (folder, true, true);
    ASSERT_TRUE (waitUntil ([&] { return ! list.isStillLoading() && list.getNumFiles() == 3; }, patienceMs))
        << list.getNumFiles() << " files read";

    // The list's last call ends with a pause of 1 ms before the thread looks again.
    juce::Thread::sleep (100);
    const auto before = qztest::ThreadSleeps::of (probe.id);
    juce::Thread::sleep (2000);
    const auto after = qztest::ThreadSleeps::of (probe.id);
    ASSERT_TRUE (before && after) << "the thread has gone";
    EXPECT_LE (*after - *before, 1) << "the thread woke " << (*after - *before) << " times in 2 s with the folder read";

    ASSERT_TRUE (folder.getChildFile ("d.pvlnqzlib").create());
    list.refresh();
    EXPECT_TRUE (waitUntil ([&] { return ! list.isStillLoading() && list.getNumFiles() == 4; }, patienceMs))
        << list.getNumFiles() << " files read after a refresh";
}
