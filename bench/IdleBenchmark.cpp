// How often the program itself is woken when it has nothing to do: started on a private display
// with a library open, without a window manager and under openbox: while another window has the
// keyboard focus, in front with the pointer resting on the program list and on the tuning page,
// with a dialog or a menu left open (and how long the key that closes it took), with the
// framework's file chooser open (its caret blinking, stopped, and blinking again after a letter
// typed), and, under openbox, while a new window waits for the stopped window manager to frame it.

#include "Benchmarks.h"
#include "support/IdleProgram.h"

#include <cstdio>

namespace
{
using Manager = qztest::FramedDisplay::WindowManager;
using Open = qztest::IdleProgram::LeftOpen;

void printWakeUps (const char* what, const qztest::IdleProgram::WakeUps& idle)
{
    std::printf ("%-52s %9.1f   %6.1f ms run, %6.1f ms waiting for a processor, a second\n", what, idle.perSecond(),
                 idle.processorMs / idle.seconds, idle.waitingMs / idle.seconds);
    for (const auto& line : juce::StringArray::fromLines (idle.byThread.trim()))
        std::printf ("    %s\n", line.toRawUTF8());
}

void printProblem (const char* what, const juce::String& problem)
{
    std::printf ("%-52s not measured: %s\n", what, problem.toRawUTF8());
}

void runUnder (Manager manager, double seconds)
{
    constexpr int settled = 20;
    std::printf ("\n%s\n", manager == Manager::none ? "without a window manager" : "under openbox");
    qztest::IdleProgram program (manager);
    if (const auto problem = program.start (settled); problem.isNotEmpty())
        return printProblem ("another window focused", problem);
    printWakeUps ("another window focused", program.measure (seconds));

    for (const auto& [tab, what] : { std::pair (0, "in front, the pointer on the program list"), std::pair (5, "in front, the pointer on the tuning page") })
    {
        if (const auto problem = program.showPageInFront (tab, settled); problem.isNotEmpty())
            return printProblem (what, problem);
        printWakeUps (what, program.measure (seconds));
    }

    const std::pair<Open, const char*> opened[] = {
        { Open::preferences, "the preferences open" },
        { Open::aboutBox, "the about box open" },
        { Open::alert, "an error message open" },
        { Open::transferEnd, "the transfer window open at its end" },
        { Open::fileMenu, "the File menu open, the pointer on its title" },
    };
    for (const auto& [what, name] : opened)
    {
        if (const auto problem = program.open (what, what == Open::fileMenu ? 60 : settled); problem.isNotEmpty())
            return printProblem (name, problem);
        printWakeUps (name, program.measure (seconds));
        const auto closed = program.closeWithItsKey (what);
        std::printf ("    its key read %.3f s, the window gone %.3f s after the press\n", closed.readSeconds, closed.goneSeconds);
        if (closed.problem.isNotEmpty())
            return printProblem (name, closed.problem);
    }

    // The caret blinks for 10 s after it was placed: measured while it does, once it has
    // stopped, and after a letter typed has placed it again.
    if (! juce::FileChooser::isPlatformDialogAvailable())
    {
        constexpr const char* chooser = "the file chooser open, its caret blinking";
        const auto opened = juce::Time::getMillisecondCounterHiRes();
        if (const auto problem = program.open (Open::fileChooser, 60); problem.isNotEmpty())
            return printProblem (chooser, problem);
        const auto blinking = juce::jmin (seconds, 9.0 - (juce::Time::getMillisecondCounterHiRes() - opened) / 1000.0);
        if (blinking > 1.0)
            printWakeUps (chooser, program.measure (blinking));
        juce::Thread::sleep ((int) juce::jmax (0.0, 11000.0 - (juce::Time::getMillisecondCounterHiRes() - opened)));
        printWakeUps ("the file chooser open, its caret stopped", program.measure (seconds));
        if (! program.typeInto (Open::fileChooser, 'a'))
            return printProblem ("the file chooser, a letter typed", "the letter was not typed");
        printWakeUps ("the file chooser, its caret blinking after a letter", program.measure (juce::jmin (seconds, 9.0)));
        const auto closed = program.closeWithItsKey (Open::fileChooser);
        std::printf ("    its key read %.3f s, the window gone %.3f s after the press\n", closed.readSeconds, closed.goneSeconds);
        if (closed.problem.isNotEmpty())
            return printProblem (chooser, closed.problem);
    }

    if (manager == Manager::none)
        return;
    constexpr const char* waiting = "a new window waiting for the stopped window manager";
    if (const auto problem = program.openPresetWindowWhileTheWindowManagerIsStopped (settled); problem.isNotEmpty())
        return printProblem (waiting, problem);
    printWakeUps (waiting, program.measure (seconds));
    if (const auto problem = program.resumeTheWindowManager(); problem.isNotEmpty())
        printProblem (waiting, problem);
}
} // namespace

void runIdleBenchmark (bool quick)
{
    std::printf ("\nAn idle program: wake-ups per second of all its threads (context switches), a library open\n");
    const double seconds = quick ? 5.0 : 10.0;
    runUnder (Manager::none, seconds);
    runUnder (Manager::openbox, seconds);
}
