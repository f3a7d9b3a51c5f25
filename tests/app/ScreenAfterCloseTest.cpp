// The program itself on a screen of its own, with and without a window manager: a file chooser
// (the framework's own, or the desktop's where zenity or kdialog is on the PATH: a window of
// another program) opens on its key, closes on Escape, and the area it uncovers shows the main
// window again; a dragged program's picture is gone from the list after the drop; all with no
// further input (no pointer move). Each of these waited at times for the next event from the
// server, which a test screen never sends: a picture that stays until then stays for good here.
// How soon the program repaints depends on the machine's load, so the tests wait for the
// repainted picture (or for the program to come to rest) with deadlines that hold on a busy
// machine, and send nothing meanwhile. The pictures are looked at only as "like the main window
// or not"; one that is not goes to build/snapshots.

#include "support/FramedDisplay.h"
#include "support/ProgramOnDisplay.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using Manager = qztest::FramedDisplay::WindowManager;

namespace
{
// The share of pixels in which two pictures of one size differ by more than a little.
double differingShare (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen()) + std::abs (p.getBlue() - q.getBlue()) > 24)
                ++differing;
        }
    return differing / (double) (a.getWidth() * a.getHeight());
}

// The processor time all of a process's threads have used (in clock ticks), and whether one of
// them runs or waits to run.
std::pair<long long, bool> activityOf (pid_t process)
{
    long long ticks = 0;
    bool running = false;
    for (const auto& task : juce::File ("/proc/" + juce::String (process) + "/task").findChildFiles (juce::File::findDirectories, false))
    {
        // After the name in brackets: state, then 10 fields up to utime and stime.
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        juce::StringArray fields;
        fields.addTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        fields.removeEmptyStrings();
        if (fields.size() < 13)
            continue;
        running = running || fields[0] == "R";
        ticks += fields[11].getLargeIntValue() + fields[12].getLargeIntValue();
    }
    return { ticks, running };
}

class ScreenAfterCloseTest : public ::testing::TestWithParam<Manager>
{
protected:
    void SetUp() override
    {
        if (display.getMissing().isNotEmpty())
            GTEST_SKIP() << display.getMissing().toStdString();
        ASSERT_TRUE (display.getProblem().isEmpty()) << display.getProblem();

        // No device search or receive at start-up, no preset window; the main window at a place of its own.
        auto preferences = qztest::ProgramOnDisplay::quietStart();
        preferences.insert (preferences.end(), { { "MainWindowPositionX", 100 }, { "MainWindowPositionY", 60 }, { "MainWindowHeight", 800 } });
        ASSERT_TRUE (app.start (preferences));
    }

    bool waitFor (const std::function<bool()>& condition, int timeoutMs = qztest::ProgramOnDisplay::patienceMs) { return app.waitFor (condition, timeoutMs); }

    // Waits until what the screen shows in the area has stayed the same for a while (the window
    // there has painted), but for a text caret's blinking (the chooser's file-name field has the
    // focus). With 'programAtRest' the program must also have been at rest all that while: none
    // of its threads running or waiting to run, no processor time used (on a busy machine its
    // paint may take longer than the screen's while). Nothing is sent to the program meanwhile.
    juce::Image settledPicture (juce::Rectangle<int> area, bool programAtRest = false)
    {
        auto last = display.grabScreen (area);
        auto lastActivity = activityOf (app.getPid());
        const auto end = juce::Time::getMillisecondCounter() + 60000;
        for (int same = 0; same < 5 && juce::Time::getMillisecondCounter() < end;)
        {
            juce::Thread::sleep (100);
            auto now = display.grabScreen (area);
            const auto activity = activityOf (app.getPid());
            const bool rested = ! programAtRest || (! activity.second && activity.first == lastActivity.first);
            same = differingShare (now, last) < 0.0005 && rested ? same + 1 : 0;
            last = now;
            lastActivity = activity;
        }
        return last;
    }

    // What the area shows once the program has come to rest after a drop with its main window
    // the only one shown: the dragged picture is a window of its own, and so is the one that
    // fades out after the drop, which comes once the first has gone.
    std::optional<juce::Image> droppedPicture (juce::Rectangle<int> area)
    {
        const auto onlyTheMainWindow = [&] { return display.findShownWindows (app.getPid()).size() == 1; };
        const auto end = juce::Time::getMillisecondCounter() + 60000;
        while (juce::Time::getMillisecondCounter() < end && app.isRunning())
        {
            if (onlyTheMainWindow())
            {
                auto picture = settledPicture (area, true);
                if (onlyTheMainWindow())
                    return picture;
            }
            juce::Thread::sleep (20);
        }
        return std::nullopt;
    }

    // The program's largest window, once shown.
    void waitForTheMainWindow (qztest::FramedDisplay::ShownWindow& main)
    {
        const auto shown = app.waitForMainWindow();
        ASSERT_TRUE (shown.has_value()) << "no window:\n" << log();
        main = *shown;
    }

    juce::String log() const { return display.getProgramLog(); }

    // What the program started and still runs (or has not reaped), for messages.
    juce::String childProcesses() const
    {
        juce::StringArray lines;
        for (const auto pid : app.getProcessTree())
            if (pid != app.getPid())
            {
                const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
                lines.add (stat.substring (0, stat.lastIndexOfChar (')') + 3));
            }
        return lines.joinIntoString ("\n");
    }

    const juce::String name = GetParam() == Manager::none ? "bare" : "framed";

    qztest::FramedDisplay display { GetParam() };
    qztest::ProgramOnDisplay app { display };
};
} // namespace

TEST_P (ScreenAfterCloseTest, WhereAFileChooserClosedTheMainWindowShowsAtOnce)
{
    qztest::FramedDisplay::ShownWindow main;
    ASSERT_NO_FATAL_FAILURE (waitForTheMainWindow (main));
    const auto before = settledPicture (main.content);

    // Whether the library holds the close's events back depends on when they come: the chooser
    // is opened and closed a number of times.
    for (int round = 1; round <= 10; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        // The library's Open command shows the file chooser over the main window; the desktop's
        // is a program that the program starts.
        ASSERT_TRUE (display.typeCtrlKey (app.getPid(), 'o'));
        std::optional<qztest::FramedDisplay::ShownWindow> chooser;
        ASSERT_TRUE (waitFor ([&]
        {
            for (const auto& w : display.findShownWindowsOf (app.getProcessTree()))
                if (w.id != main.id && w.content.getWidth() > 200 && w.content.getHeight() > 200)
                    chooser = w;
            return chooser.has_value();
        })) << "no file chooser:\n" << log();

        const auto covered = main.content.getIntersection (chooser->content);
        ASSERT_FALSE (covered.isEmpty());
        const auto local = covered - main.content.getPosition();
        const auto coveredBefore = before.getClippedImage (local).createCopy();
        // The chooser has painted once it looks unlike what it covers (else the test could not
        // tell them apart): on a loaded machine it may stay blank a while.
        ASSERT_TRUE (waitFor ([&] { return differingShare (display.grabScreen (covered), coveredBefore) > 0.2; }))
            << "the chooser looks like what it covers";
        settledPicture (covered);

        constexpr unsigned long escape = 0xff1b;   // XK_Escape: the chooser's Cancel
        ASSERT_TRUE (display.typeKeys (chooser->id, { escape }));
        ASSERT_TRUE (waitFor ([&]
        {
            for (const auto& w : display.findShownWindowsOf (app.getProcessTree()))
                if (w.id == chooser->id)
                    return false;
            return true;
        })) << "the chooser stayed:\n" << log();

        // What a person sees after the close, without moving the mouse: the main window again,
        // however long its paint takes on a busy machine; a picture that waits for the next
        // event stays until the deadline.
        juce::Image after;
        double share = 1.0;
        waitFor ([&]
        {
            after = display.grabScreen (covered);
            return (share = differingShare (after, coveredBefore)) < 0.05;
        }, 60000);
        if (share >= 0.05)
            EXPECT_TRUE (qztest::writeSnapshot (after, "screen-after-file-chooser-" + name));
        ASSERT_LT (share, 0.05) << "the chooser's picture stayed where it was";

        // A desktop's chooser may outlive its window a little; the program waits for it to end
        // before it takes keys again, so the next round's key waits for that.
        ASSERT_TRUE (waitFor ([&] { return chooser->process == app.getPid() || app.getProcessTree().count (chooser->process) == 0; }))
            << "the chooser's program did not end:\n" << childProcesses() << "\n" << log();
    }
    EXPECT_TRUE (app.isRunning());
}

TEST_P (ScreenAfterCloseTest, WhereADragImageWasDroppedTheListShowsAtOnce)
{
    qztest::FramedDisplay::ShownWindow main;
    ASSERT_NO_FATAL_FAILURE (waitForTheMainWindow (main));
    settledPicture (main.content);

    // A program dragged down the program list by its name (the third row onto the eighth), as
    // many times: its picture travels with the pointer in a window of its own.
    for (int round = 1; round <= 6; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto from = main.content.getPosition() + juce::Point<int> (100, 225);
        const auto to = main.content.getPosition() + juce::Point<int> (100, round % 2 == 1 ? 350 : 225);
        ASSERT_TRUE (display.drag (from, to));

        // A band of rows around the drop, once the program has come to rest after it and once it
        // has surely been woken. The image fades out in an eighth of a second after the drop and
        // its window goes; a held-back event kept its picture for good.
        const auto band = juce::Rectangle<int> (main.content.getX(), to.y - 40, main.content.getWidth(), 80);
        const auto rightAfter = droppedPicture (band);
        ASSERT_TRUE (rightAfter.has_value()) << "the drag image stayed:\n" << log();
        display.nudge (app.getPid());
        const auto woken = settledPicture (band, true);
        const auto share = differingShare (*rightAfter, woken);
        if (share >= 0.02)
        {
            EXPECT_TRUE (qztest::writeSnapshot (*rightAfter, "screen-after-drop-" + name));
            EXPECT_TRUE (qztest::writeSnapshot (woken, "screen-after-drop-woken-" + name));
        }
        ASSERT_LT (share, 0.02) << "the drop's picture waited for the next event";
    }
    EXPECT_TRUE (app.isRunning());
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutWindowManager, ScreenAfterCloseTest, ::testing::Values (Manager::none, Manager::openbox),
                          [] (const auto& info) { return info.param == Manager::none ? "Bare" : "Framed"; });
