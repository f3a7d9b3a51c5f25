// A later start whose command line reaches the program just before it is sent SIGTERM: the
// program itself, its first start held on its way to the display until the line has arrived and
// the signal has come, so that the line's call on the message thread can only come after the
// signal. The ending program must not take the line (it would end with it): the later start is
// left unanswered, becomes the instance once the first has gone and shows its file.

#include "files/WriteErrorCode.h"

#include "support/FramedDisplay.h"
#include "support/HeldDisplay.h"
#include "support/LibraryFiles.h"
#include "support/ProgramOnDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace
{
// The program's starts on a private display without a window manager, each with the same home
// and runtime folder (where the single-instance channel lives).
class LaterStartAtAQuitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (screen.getMissing().isNotEmpty())
            GTEST_SKIP() << screen.getMissing().toStdString() << ": the program's starts are not tried";
        ASSERT_TRUE (screen.getProblem().isEmpty()) << screen.getProblem();
        ASSERT_TRUE (screen.writePreferences (qztest::ProgramOnDisplay::quietStart()));
        ASSERT_TRUE (screen.getFolder().getChildFile ("runtime").createDirectory());
    }

    // An empty library saved under the given name, in the home folder.
    juce::File writeLibrary (const juce::String& fileName)
    {
        const auto file = screen.getFolder().getChildFile (fileName);
        EXPECT_EQ (qztest::writeLibrary (file), WriteErrorCode::NoError);
        return file;
    }

    qztest::FramedDisplay screen { qztest::FramedDisplay::WindowManager::none };
};
} // namespace

TEST_F (LaterStartAtAQuitTest, ALineThatArrivedBeforeSIGTERMIsNotTakenAndItsStartShowsItsFile)
{
    const auto file = writeLibrary ("handed over.pvlnqzlib");

    qztest::HeldDisplay held;
    ASSERT_FALSE (held.getName().empty()) << "no display number to hold";
    const auto environment = screen.programEnvironment (held.getName());
    const auto firstLog = screen.getFolder().getChildFile ("first.log"), laterLog = screen.getFolder().getChildFile ("later.log");

    // The first listens on its channel before it connects to the display, where it is held.
    qztest::SpawnedProcess first, later;
    ASSERT_TRUE (first.start ({ QZ_APPLICATION }, environment, firstLog));
    auto waitFor = [] (const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) qztest::ProgramOnDisplay::patienceMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);
        return condition();
    };
    ASSERT_TRUE (waitFor ([&] { return held.connections() > 0 || ! first.isRunning(); }));
    ASSERT_GT (held.connections(), 0) << first.describeEnd() << ":\n" << firstLog.loadFileAsString();

    // The later start's line arrives (where it used to be acknowledged at once), then the signal.
    ASSERT_TRUE (later.start ({ QZ_APPLICATION, file.getFullPathName() }, environment, laterLog));
    const auto arrived = juce::String (qztest::FramedDisplay::eventPrefix) + "a later start's command line arrived";
    waitFor ([&] { return firstLog.loadFileAsString().contains (arrived) || ! later.isRunning(); });
    ASSERT_TRUE (firstLog.loadFileAsString().contains (arrived)) << later.describeEnd() << ":\n" << laterLog.loadFileAsString();
    ASSERT_EQ (::kill (first.getPid(), SIGTERM), 0);

    held.passTo (screen.getName());
    EXPECT_EQ (first.waitForExit (qztest::ProgramOnDisplay::patienceMs), std::optional<int> (0))
        << first.describeEnd() << ":\n" << firstLog.loadFileAsString();

    // The later start is the program now, with the file it was started with.
    const juce::String title = "parvoline qz Raruv Rezudadid - handed over.pvlnqzlib";
    EXPECT_TRUE (waitFor ([&]
    {
        for (const auto& window : screen.findShownWindows (later.getPid()))
            if (screen.titleOf (window.id) == title)
                return true;
        return ! later.isRunning();
    }) && later.isRunning()) << later.describeEnd() << ":\n" << laterLog.loadFileAsString();

    if (later.isRunning())
    {
        ASSERT_EQ (::kill (later.getPid(), SIGTERM), 0);
        EXPECT_EQ (later.waitForExit (qztest::ProgramOnDisplay::patienceMs), std::optional<int> (0)) << later.describeEnd();
    }
}

namespace
{
// Whether the process waits in poll() with a socket open: a later start whose line is written and
// which waits for its answer (it polls nothing before).
bool waitsForAnAnswer (pid_t process)
{
    const auto proc = juce::File ("/proc/" + juce::String (process));
    if (! proc.getChildFile ("wchan").loadFileAsString().contains ("poll"))
        return false;
    for (const auto& entry : juce::RangedDirectoryIterator (proc.getChildFile ("fd"), false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        if (entry.getFile().getLinkedTarget().getFileName().startsWith ("socket:"))
            return true;
    return false;
}
} // namespace

// The issue's own steps, a number of times: SIGTERM the moment the first start's window shows, a
// later start 0.05 s after. The first is held stopped from the signal until the later start's
// line waits in its channel, so that the line comes behind the signal and before anything of the
// quit has run, every time; an ending program that acknowledged it then dropped it, and the later
// start exited 0 with no window anywhere.
TEST_F (LaterStartAtAQuitTest, ALineSentJustAfterSIGTERMAtTheFirstWindowEndsInTheLaterStartsWindow)
{
    const auto file = writeLibrary ("later.pvlnqzlib");
    const juce::String title = "parvoline qz Raruv Rezudadid - later.pvlnqzlib";
    const auto environment = screen.programEnvironment (screen.getName().toStdString(), false);

    auto waitFor = [] (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (5);
        return condition();
    };
    auto hasWindow = [&] (qztest::SpawnedProcess& program, const juce::String& wanted)
    {
        for (const auto& window : screen.findShownWindows (program.getPid()))
            if (wanted.isEmpty() || screen.titleOf (window.id) == wanted)
                return true;
        return false;
    };

    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto firstLog = screen.getFolder().getChildFile ("first" + juce::String (round) + ".log");
        const auto laterLog = screen.getFolder().getChildFile ("later" + juce::String (round) + ".log");
        qztest::SpawnedProcess first, later;
        ASSERT_TRUE (first.start ({ QZ_APPLICATION }, environment, firstLog));
        ASSERT_TRUE (waitFor ([&] { return hasWindow (first, {}) || ! first.isRunning(); }, qztest::ProgramOnDisplay::patienceMs)
                     && first.isRunning()) << first.describeEnd() << ":\n" << firstLog.loadFileAsString();

        ASSERT_EQ (::kill (first.getPid(), SIGSTOP), 0);
        ASSERT_EQ (::kill (first.getPid(), SIGTERM), 0);
        juce::Thread::sleep (50);
        ASSERT_TRUE (later.start ({ QZ_APPLICATION, file.getFullPathName() }, environment, laterLog));
        ASSERT_TRUE (waitFor ([&] { return waitsForAnAnswer (later.getPid()) || ! later.isRunning(); }, qztest::ProgramOnDisplay::patienceMs))
            << "the later start never waited for an answer: " << later.describeEnd() << ":\n" << laterLog.loadFileAsString();
        ASSERT_EQ (::kill (first.getPid(), SIGCONT), 0);

        EXPECT_EQ (first.waitForExit (qztest::ProgramOnDisplay::patienceMs), std::optional<int> (0))
            << first.describeEnd() << ":\n" << firstLog.loadFileAsString();
        ASSERT_TRUE (waitFor ([&] { return hasWindow (later, title) || ! later.isRunning(); }, qztest::ProgramOnDisplay::patienceMs)
                     && later.isRunning()) << "the later start, no window: " << later.describeEnd() << ":\n" << laterLog.loadFileAsString();
        ASSERT_EQ (::kill (later.getPid(), SIGTERM), 0);
        EXPECT_EQ (later.waitForExit (qztest::ProgramOnDisplay::patienceMs), std::optional<int> (0)) << later.describeEnd();
    }
}
