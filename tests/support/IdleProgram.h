#pragma once

#include "data/LibraryData.h"
#include "files/LibraryFileWriter.h"
#include "files/WriteErrorCode.h"
#include "support/FramedDisplay.h"
#include "support/Pictures.h"
#include "support/ProgramOnDisplay.h"
#include "support/TestInput.h"
#include "window/MainAppWindow.h"
#include "window/MainComponent.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace qztest
{
// The program itself on a private display with a library open and nothing happening, while a
// window of another program has the keyboard focus or while the program is in front with the
// pointer resting on one of its pages, and how often its threads are woken then: the voluntary
// context switches that the system counts for each of its threads (but the thread sanitizer's own,
// in a build with it), each a sleep that the thread took and so a wake-up of it. A switch forced
// on a running thread is another program taking the processor: on a busy machine those are many,
// whatever this program does. A thread that never sleeps is woken never: how long the threads ran
// and how long they were ready to run tells it (see WakeUps).
class IdleProgram
{
public:
    explicit IdleProgram (FramedDisplay::WindowManager manager) : display (manager) {}

    // Starts the program with the library, waits until its window names the library, turns to a
    // window of its own and waits until the program has settled (see settle()). An empty text
    // when all went well, else what did not.
    juce::String start (int settledPerSecond)
    {
        if (display.getMissing().isNotEmpty())
            return display.getMissing();
        if (display.getProblem().isNotEmpty())
            return display.getProblem();

        x40893_data::LibraryData library;
        if (x40893_file::LibraryFileWriter (&library).write (libraryFile) != WriteErrorCode::NoError)
            return "the library was not written";
        auto preferences = ProgramOnDisplay::quietStart();
        preferences.insert (preferences.end(), { { "MainWindowPositionX", 100 }, { "MainWindowPositionY", 60 },
                                                 { "MainWindowHeight", 800 } });
        if (! program.start (preferences, { libraryFile.getFullPathName() }))
            return "the program did not start";

        const bool opened = program.waitFor ([&]
        {
            const auto windows = program.shownWindows();
            return ! windows.empty() && display.getTitle (windows.front().id).endsWith (libraryFile.getFileName());
        });
        if (! opened)
            return "the library did not open: " + juce::String (program.describe());

        if (! display.focusAWindowOfItsOwn())
            return "no other window took the focus";
        return settle (settledPerSecond);
    }

    // Turns to the program as a person would: clicks the tab of one of the main window's pages
    // (by its index: 0 the program list, 5 the tuning page), which gives the window the focus
    // and shows the page, moves the pointer onto the page and leaves it there; then waits until
    // the program has settled (see settle()). An empty text when all went well, else what did not.
    juce::String showPageInFront (int tab, int settledPerSecond)
    {
        const auto windows = program.shownWindows();
        if (windows.empty())
            return "the main window is not shown";
        const auto& window = windows.front();
        const auto tabs = window.content.withTrimmedTop (MainAppWindow::menuBarHeight + MainComponent::headerHeight)
                              .withHeight (MainComponent::tabBarDepth);
        const auto page = window.content.withTop (tabs.getBottom());
        const auto tabCount = MainComponent::getTabNames().size();
        const auto tabCentre = tabs.getRelativePoint ((tab + 0.5f) / (float) tabCount, 0.5f);

        const auto before = display.grabScreen (page);
        if (! display.click (tabCentre))
            return "the tab was not clicked";
        if (! waitFor ([&] { return display.hasTheFocus (window.id); }))
            return "the main window did not take the focus";
        if (tab != shownTab && ! waitFor ([&] { return ! qztest::samePixels (display.grabScreen (page), before); }))
            return "the page did not change";
        shownTab = tab;

        // Onto the page in a few steps, as a hand moves, and at rest there.
        const auto rest = page.getCentre();
        for (int step = 1; step <= 4; ++step)
        {
            if (! display.movePointer (tabCentre + (rest - tabCentre) * step / 4))
                return "the pointer did not move";
            juce::Thread::sleep (30);
        }
        return settle (settledPerSecond);
    }

    // Opens the preset window (Ctrl+P in the main window) while the window manager is stopped, as
    // a busy machine may keep it from running, so that the new window waits to be framed; waits
    // until the program says that its frequent looks for the frame are over and then for a second
    // with at most 'settledPerSecond' wake-ups. An empty text when all went well, else what did not.
    juce::String openPresetWindowWhileTheWindowManagerIsStopped (int settledPerSecond)
    {
        const auto main = mainWindow();
        if (! main)
            return "the main window is not shown";
        if (! display.pauseWindowManager (true))
            return "the window manager was not stopped";
        const auto before = program.events().size();
        if (! display.typeKeys (main->id, { controlKey, 'p' }))
            return "Ctrl+P was not typed";
        if (! program.waitForEvent ("window placer looks slowly", before))
            return "the new window's frequent looks for its frame did not end: " + juce::String (program.describe());
        return settle (settledPerSecond);
    }

    // Lets the window manager go on; empty once it has framed and shown the preset window, else
    // what did not happen.
    juce::String resumeTheWindowManager()
    {
        if (! display.pauseWindowManager (false))
            return "the window manager did not go on";
        return program.waitForWindowTitled (ProgramOnDisplay::text ("PresetWindowTitle")).has_value()
                   ? juce::String()
                   : "the preset window was not shown: " + juce::String (program.describe());
    }

    // What a person may leave open in front of the main window.
    enum class LeftOpen
    {
        preferences,   // Ctrl+, in the main window
        aboutBox,      // a click on "Option", then Down to its item and Return
        alert,         // the error message for a file the program cannot read, handed over by a second start
        transferEnd,   // a library receive (Ctrl+L) with no port to open, at its end with the port error
        fileMenu,      // a click on "File"; the pointer stays on the title
        fileChooser,   // Ctrl+O: the framework's own chooser, its file-name field's caret blinking
    };

    // Opens it as a person would, waits until it is shown and until the program has settled (see
    // settle()). An empty text when all went well, else what did not.
    juce::String open (LeftOpen what, int settledPerSecond)
    {
        const auto main = mainWindow();
        if (! main)
            return "the main window is not shown";

        bool asked = false;
        switch (what)
        {
            case LeftOpen::preferences:
                asked = display.typeKeys (main->id, { controlKey, ',' });
                break;
            case LeftOpen::aboutBox:
                if (const auto problem = chooseFromMenu (*main, optionMenuTitle, aboutItem); problem.isNotEmpty())
                    return problem;
                asked = true;
                break;
            case LeftOpen::alert:
                asked = handOverUnreadableFile();
                break;
            case LeftOpen::transferEnd:
                asked = display.typeKeys (main->id, { controlKey, 'l' });
                break;
            case LeftOpen::fileChooser:
                asked = display.typeKeys (main->id, { controlKey, 'o' });
                break;
            case LeftOpen::fileMenu:
                asked = display.click (main->content.getPosition() + juce::Point<int> (15, MainAppWindow::menuBarHeight / 2));
                break;
        }
        if (! asked)
            return "it was not asked for";

        const auto title = titleOf (what);
        if (! program.waitFor ([&] { return program.windowTitled (title).has_value(); }))
            return "no window \"" + title + "\" was shown: " + juce::String (program.describe());
        return settle (settledPerSecond);
    }

    struct Closed
    {
        juce::String problem;   // empty when the program handled the close as the key came
        // From the key's press, sent to the program, to the program's word that it has read it,
        // and to the window seen gone, on the real clock.
        double readSeconds = 0, goneSeconds = 0;
    };

    // Closes what open() opened with its key (Escape; Return for the transfer window, which takes
    // it only at its end): presses it, waits until the window has gone and lets it go. The program
    // handled the close as the key came when it told of the key's press and then of the end of the
    // dialog's modal loop (of the menu's modal state) with no wait of the message loop between
    // them, not at the loop's next wake-up (a timer's, an event's that came later). That says
    // nothing of when it read the key, which it tells as it reads it: how long after the press
    // the test sees that word says that (a message loop that read its input only every 1.9 s read
    // it up to 1.9 s after the press), not slowed by the close's own work, which a loaded
    // sanitizer build makes long.
    Closed closeWithItsKey (LeftOpen what)
    {
        Closed result;
        const auto title = titleOf (what);
        const auto window = what == LeftOpen::fileMenu ? mainWindow() : program.windowTitled (title);
        TestInput input (display.getName());
        const auto key = input.isOpen() ? input.keycode (what == LeftOpen::transferEnd ? returnKey : escapeKey) : 0;
        if (! window || key == 0 || ! display.focus (window->id))
        {
            result.problem = ! window ? "it is not shown" : "the key could not be pressed";
            return result;
        }

        // Pressed, held until the window has gone, and let go, as a hand does.
        const auto before = program.events().size();
        input.key (key, true);
        input.sync();   // the server has sent the press to the program
        const auto pressed = juce::Time::getMillisecondCounterHiRes();
        const auto since = [pressed] { return (juce::Time::getMillisecondCounterHiRes() - pressed) / 1000.0; };
        const auto read = program.waitFor ([&] { return program.events (before).contains ("key press"); }, ProgramOnDisplay::patienceMs, 5);
        result.readSeconds = since();
        const auto gone = program.waitFor ([&] { return ! program.windowTitled (title).has_value(); }, ProgramOnDisplay::patienceMs, 5);
        result.goneSeconds = since();
        input.key (key, false);
        input.sync();

        if (! read || ! gone)
            result.problem = juce::String (! read ? "the program did not tell of the key's press" : "it did not close with its key")
                           + ":\n" + program.log();
        else
            result.problem = tellWhetherHandledAsTheKeyCame (what, before);
        return result;
    }

    // Types a key (a Latin-1 letter) into what open() opened; false when it is not shown.
    bool typeInto (LeftOpen what, char letter)
    {
        const auto window = program.windowTitled (titleOf (what));
        return window && display.typeKeys (window->id, { (unsigned long) (unsigned char) letter });
    }

    // When what open() opened changed on the screen over that time (seconds from the first look),
    // looked at every 40 ms (a caret's blinks, 0.38 s apart), ending early once 'enough' changes
    // were seen; nothing when it is not shown. A look only compares the server's bytes: one that
    // made a picture took most of a second under the sanitizers on a busy machine and saw few of
    // the blinks.
    std::optional<std::vector<double>> timesOfChangesOnTheScreen (LeftOpen what, double seconds,
                                                                  size_t enough = std::numeric_limits<size_t>::max())
    {
        const auto window = program.windowTitled (titleOf (what));
        if (! window)
            return std::nullopt;
        std::vector<double> changes;
        auto last = display.readScreen (window->content);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        while (changes.size() < enough && juce::Time::getMillisecondCounterHiRes() < start + seconds * 1000.0)
        {
            juce::Thread::sleep (40);
            auto now = display.readScreen (window->content);
            if (now.isEmpty())
                continue;   // no look: the window went meanwhile, which the caller finds out
            if (! last.isEmpty() && now != last)
                changes.push_back ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
            last = std::move (now);
        }
        return changes;
    }

    struct WakeUps
    {
        long long wakeUps = 0;
        double seconds = 0;       // measured on the real clock
        double processorMs = 0;   // the processor time all of them took meanwhile
        double waitingMs = 0;     // the time they were ready to run but waited for a processor
        // Of the thread that was awake the longest (running, or ready to run), the share of the
        // time. One that spins is awake all the time, with a few wake-ups or none, and takes what
        // a busy machine leaves it (892 ms a second quiet, 258 ms beside 60 busy processes on 8
        // cores). One that sleeps is awake for its work and, on a busy machine, for the wait for a
        // processor after each wake-up (up to 170 ms each beside 100 busy processes).
        double mostAwakeShare = 0;
        juce::String byThread;    // a line per thread: its id, name, wake-ups, milliseconds run and waiting
        double perSecond() const { return wakeUps / seconds; }
    };

    // The wake-ups of all the program's threads together over that time; a thread started
    // meanwhile counts whole.
    WakeUps measure (double seconds) const
    {
        WakeUps result;
        const auto before = readThreads();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::Thread::sleep ((int) (seconds * 1000));
        const auto after = readThreads();
        result.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        for (const auto& [id, thread] : after)
        {
            const auto earlier = before.find (id);
            const auto since = [&] (auto Thread::*field) { return thread.*field - (earlier != before.end() ? earlier->second.*field : 0); };
            const auto count = since (&Thread::switches);
            const auto ranMs = since (&Thread::runNs) / 1.0e6;
            if (thread.isSanitizers)
            {
                result.byThread << id << " " << thread.name << ": " << count << " (the thread sanitizer's, not counted)\n";
                continue;
            }
            const auto waitedMs = since (&Thread::waitNs) / 1.0e6;
            result.wakeUps += count;
            result.processorMs += ranMs;
            result.waitingMs += waitedMs;
            result.mostAwakeShare = std::max (result.mostAwakeShare, (ranMs + waitedMs) / (result.seconds * 1000.0));
            result.byThread << id << " " << thread.name << ": " << count << ", " << juce::String (ranMs, 1) << " ms run, "
                            << juce::String (waitedMs, 1) << " ms waiting to run\n";
        }
        return result;
    }

    // What is not installed for it (see FramedDisplay); empty when all is.
    const juce::String& getMissing() const noexcept { return display.getMissing(); }
    bool isRunning() { return program.isRunning(); }
    juce::String getProgramLog() const { return program.log(); }

private:
    // X keysyms; Latin-1 keys are their own.
    static constexpr unsigned long controlKey = 0xffe3, escapeKey = 0xff1b, returnKey = 0xff0d, downKey = 0xff54;
    // The Option menu's title, the fourth of the menu bar (after File, Edit and MIDI, 40, 40 and 80
    // wide), and its About item, the third.
    static constexpr juce::Point<int> optionMenuTitle { 40 + 40 + 80 + 25, MainAppWindow::menuBarHeight / 2 };
    static constexpr int aboutItem = 3;

    static juce::String titleOf (LeftOpen what)
    {
        switch (what)
        {
            case LeftOpen::preferences: return ProgramOnDisplay::text ("PreferencesDialogTitle");
            case LeftOpen::aboutBox:    return ProgramOnDisplay::text ("AboutDialogTitle");
            case LeftOpen::alert:       return ProgramOnDisplay::text ("CommonErrorDialogTitle");
            case LeftOpen::transferEnd: return ProgramOnDisplay::text ("ConnectionReceiveLibraryTitle");
            case LeftOpen::fileMenu:    return "menu";   // the framework's name for a popup menu's window
            case LeftOpen::fileChooser: return ProgramOnDisplay::text ("FileOpenLibraryTitle");
        }
        return {};
    }

    juce::String tellWhetherHandledAsTheKeyCame (LeftOpen what, int before)
    {
        const juce::String closed = what == LeftOpen::fileMenu ? "modal state ended" : "modal dialog closed";
        if (! program.waitForEvent (closed, before))
            return "the program did not tell \"" + closed + "\":\n" + program.log();
        const auto events = program.events (before);
        const auto pressed = events.indexOf ("key press");
        if (pressed < 0)
            return "the program did not tell of the key's press:\n" + events.joinIntoString ("\n");
        for (int i = pressed; i < events.size() && events[i] != closed; ++i)
            if (events[i] == "message loop waits")
                return "it closed only after a wait of the message loop:\n" + events.joinIntoString ("\n");
        return {};
    }

    std::optional<FramedDisplay::ShownWindow> mainWindow() const
    {
        const auto windows = program.shownWindows();
        if (windows.empty())
            return std::nullopt;
        return windows.front();
    }

    // Clicks a title of the main window's menu bar, then Down to the item and Return. An empty text
    // when all went well, else what did not.
    juce::String chooseFromMenu (const FramedDisplay::ShownWindow& main, juce::Point<int> title, int item)
    {
        if (! display.click (main.content.getPosition() + title)
            || ! program.waitFor ([&] { return program.windowTitled ("menu").has_value(); }))
            return "the click on the menu title opened no menu";
        for (int step = 0; step < item; ++step)
            if (! display.typeKeys (main.id, { downKey }))
                return "Down was not typed";
        return display.typeKeys (main.id, { returnKey }) ? juce::String() : "Return was not typed";
    }

    // A second start with a file that is no library: it hands its command line to the program,
    // which says it cannot read it.
    bool handOverUnreadableFile()
    {
        const auto file = display.getFolder().getChildFile ("unreadable.pvlnqzlib");
        if (! file.replaceWithText ("not a library"))
            return false;
        ProgramOnDisplay second { display };
        return second.startAsIs ({ file.getFullPathName() }) && second.waitForExit().has_value();
    }

    // Waits until the program has settled, once what it was asked to do has demonstrably begun
    // (a window shown, a page changed, the frequent looks for a new window's frame over): a second
    // with at most 'perSecond' wake-ups (what the start, a click or a focus change set going ends
    // within a few seconds) in which it took at most 50 ms of the processor, or 30 s. Sleeps are
    // counted, not the processor taken away: a busy machine slows what is left to do but does not
    // make it more. But a thread at work sleeps little: under the thread sanitizer on a busy
    // machine a start or a dialog's opening took 240 ms of the processor in a second of 6 wake-ups,
    // which passed for settled, and went on waking the program through the measure.
    juce::String settle (int perSecond)
    {
        constexpr double settledProcessorMs = 50;
        for (int second = 0; second < 30; ++second)
            if (const auto m = measure (1.0); m.wakeUps <= perSecond && m.processorMs <= settledProcessorMs)
                break;
        return program.isRunning() ? juce::String() : "the program ended: " + juce::String (program.describe());
    }

    bool waitFor (const std::function<bool()>& condition) { return program.waitFor (condition); }

    struct Thread
    {
        juce::String name;
        long long switches = 0;
        long long runNs = 0;    // on a processor
        long long waitNs = 0;   // ready to run, waiting for a processor
        bool isSanitizers = false;
    };

    // The thread sanitizer's runtime (in a build with it, the program's too) runs a thread of its
    // own that wakes ten times a second, whatever the program does. It is the one thread that
    // blocks every signal (all but those that cannot be blocked, SIGKILL and SIGSTOP, and the C
    // library's own 32 and 33); the program blocks none in any thread.
    static bool isTheThreadSanitizersThread (juce::uint64 blockedSignals)
    {
#if defined(__SANITIZE_THREAD__)
        const auto bit = [] (int signal) { return (juce::uint64) 1 << (signal - 1); };
        return (blockedSignals | bit (SIGKILL) | bit (SIGSTOP) | bit (32) | bit (33)) == ~(juce::uint64) 0;
#else
        juce::ignoreUnused (blockedSignals);
        return false;
#endif
    }

    // Every thread of the program, by its id.
    std::map<juce::String, Thread> readThreads() const
    {
        std::map<juce::String, Thread> threads;
        const juce::File tasks ("/proc/" + juce::String (program.getPid()) + "/task");
        for (const auto& task : tasks.findChildFiles (juce::File::findDirectories, false))
        {
            Thread thread;
            for (const auto& line : juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
            {
                if (line.startsWith ("Name:"))
                    thread.name = line.fromFirstOccurrenceOf (":", false, false).trim();
                else if (line.startsWith ("voluntary_ctxt_switches:"))
                    thread.switches += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
                else if (line.startsWith ("SigBlk:"))
                    thread.isSanitizers = isTheThreadSanitizersThread (
                        (juce::uint64) line.fromFirstOccurrenceOf (":", false, false).trim().getHexValue64());
            }
            // The scheduler's nanoseconds on a processor and waiting for one (and the slices run).
            const auto times = juce::StringArray::fromTokens (task.getChildFile ("schedstat").loadFileAsString(), true);
            if (times.size() >= 2)
            {
                thread.runNs = times[0].getLargeIntValue();
                thread.waitNs = times[1].getLargeIntValue();
            }
            threads[task.getFileName()] = thread;
        }
        return threads;
    }

    FramedDisplay display;
    const juce::File libraryFile = display.getFolder().getChildFile ("idle.pvlnqzlib");
    ProgramOnDisplay program { display };
    int shownTab = 0;   // the page the main window shows at the start
};
} // namespace qztest
