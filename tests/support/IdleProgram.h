#pragma once

#include "data/LibraryData.h"
#include "files/LibraryFileWriter.h"
#include "files/WriteErrorCode.h"
#include "support/FramedDisplay.h"
#include "support/Pictures.h"
#include "support/ProgramOnDisplay.h"
#include "window/MainAppWindow.h"
#include "window/MainComponent.h"

#include <functional>
#include <map>

namespace qztest
{
// The program itself on a private display with a library open and nothing happening, while a
// window of another program has the keyboard focus or while the program is in front with the
// pointer resting on one of its pages, and how often its threads are woken then: the context
// switches, voluntary and not, that the system counts for each of its threads.
class IdleProgram
{
public:
    explicit IdleProgram (FramedDisplay::WindowManager manager) : display (manager) {}

    // Starts the program with the library, waits until its window names the library, turns to a
    // window of its own and waits until the program has settled: a second with at most
    // 'settledPerSecond' wake-ups (what the start and the focus change set going ends within a few
    // seconds), or 30 s. An empty text when all went well, else what did not.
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
    // the program has settled (see start). An empty text when all went well, else what did not.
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

    struct WakeUps
    {
        long long wakeUps = 0;
        double seconds = 0;       // measured on the real clock
        juce::String byThread;    // a line per thread: its id, name and wake-ups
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
            const auto count = thread.switches - (earlier != before.end() ? earlier->second.switches : 0);
            result.wakeUps += count;
            result.byThread << id << " " << thread.name << ": " << count << "\n";
        }
        return result;
    }

    // What is not installed for it (see FramedDisplay); empty when all is.
    const juce::String& getMissing() const noexcept { return display.getMissing(); }
    bool isRunning() { return program.isRunning(); }
    juce::String getProgramLog() const { return program.log(); }

private:
    // Waits until the program has settled: a second with at most 'perSecond' wake-ups (what the
    // start, a click or a focus change set going ends within a few seconds), or 30 s.
    juce::String settle (int perSecond)
    {
        for (int second = 0; second < 30; ++second)
            if (measure (1.0).wakeUps <= perSecond)
                break;
        return program.isRunning() ? juce::String() : "the program ended: " + juce::String (program.describe());
    }

    bool waitFor (const std::function<bool()>& condition) { return program.waitFor (condition); }

    struct Thread
    {
        juce::String name;
        long long switches = 0;
    };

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
                else if (line.startsWith ("voluntary_ctxt_switches:") || line.startsWith ("nonvoluntary_ctxt_switches:"))
                    thread.switches += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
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
