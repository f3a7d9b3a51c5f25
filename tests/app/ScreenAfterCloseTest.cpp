// The program itself on a screen of its own, with and without a window manager: a file chooser
// (the framework's own, or the desktop's where zenity or kdialog is on the PATH: a window of
// another program) opens at once on its key, closes at once on Escape, and the area it uncovers
// shows the main window again at once; a dragged program's picture is gone from the list soon after the drop;
// all with no further input (no pointer move). Each of these waited at times for the next event
// from the server, which a test screen never sends. The pictures are looked at only as "like
// the main window or not"; one that is not goes to build/snapshots.

#include "support/FramedDisplay.h"
#include "support/ProgramOnDisplay.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>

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

    bool waitFor (const std::function<bool()>& condition) { return app.waitFor (condition); }

    // Waits until what the screen shows in the area has stayed the same for a while (the window
    // there has painted), but for a text caret's blinking (the chooser's file-name field has the
    // focus). Nothing is sent to the program meanwhile.
    juce::Image settledPicture (juce::Rectangle<int> area)
    {
        auto last = display.grabScreen (area);
        for (int same = 0, tries = 0; same < 5 && tries < 300; ++tries)
        {
            juce::Thread::sleep (100);
            auto now = display.grabScreen (area);
            same = differingShare (now, last) < 0.0005 ? same + 1 : 0;
            last = now;
        }
        return last;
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

        // What a person sees right after the close, without moving the mouse.
        juce::Thread::sleep (300);
        const auto after = display.grabScreen (covered);
        const auto share = differingShare (after, coveredBefore);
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

        // A band of rows around the drop, right after it and once the program has surely been woken.
        const auto band = juce::Rectangle<int> (main.content.getX(), to.y - 40, main.content.getWidth(), 80);
        // The image fades out in an eighth of a second after the drop; a second is ample for it
        // (a held-back event kept it for good).
        juce::Thread::sleep (1000);
        const auto rightAfter = display.grabScreen (band);
        display.nudge (app.getPid());
        const auto woken = settledPicture (band);
        const auto share = differingShare (rightAfter, woken);
        if (share >= 0.02)
        {
            EXPECT_TRUE (qztest::writeSnapshot (rightAfter, "screen-after-drop-" + name));
            EXPECT_TRUE (qztest::writeSnapshot (woken, "screen-after-drop-woken-" + name));
        }
        ASSERT_LT (share, 0.02) << "the drop's picture waited for the next event";
    }
    EXPECT_TRUE (app.isRunning());
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutWindowManager, ScreenAfterCloseTest, ::testing::Values (Manager::none, Manager::openbox),
                          [] (const auto& info) { return info.param == Manager::none ? "Bare" : "Framed"; });
