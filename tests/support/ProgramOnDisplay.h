#pragma once

#include "support/FramedDisplay.h"
#include "support/SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace qztest
{
// The application itself, started on a display of the test's own and watched as a person sees it:
// its windows found by their titles once shown, the conditions a test waits for polled on the
// real clock while the program runs, a quit typed as Ctrl+Q. The program is stopped (SIGTERM,
// then SIGKILL) when the object goes, whatever path the test took.
class ProgramOnDisplay
{
public:
    using Preferences = std::vector<std::pair<const char*, int>>;

    explicit ProgramOnDisplay (FramedDisplay& displayToUse) : display (displayToUse) {}

    // How long the waits below allow by default. A wait ends as soon as its condition holds, so
    // this only bounds a test whose program never gets there: the program under the thread
    // sanitizer on a busy machine may take more than half a minute to start.
    static constexpr int patienceMs = 90000;

    // Preferences for a start that does nothing by itself: no device search, no receive, no
    // preset window.
    static Preferences quietStart()
    {
        return { { "MidiPortAutoScan", 0 }, { "AutoReceive", 0 }, { "ShowPresetWindow", 0 } };
    }

    // The text the program shows for a message key, from the table it carries.
    static juce::String text (const char* key)
    {
        static const auto table = juce::XmlDocument::parse (juce::File (QZ_SOURCE_DIR).getChildFile ("resources/LocalizableStrings.xml"));
        const auto* entry = table != nullptr ? table->getChildByName (key) : nullptr;
        return entry != nullptr ? entry->getStringAttribute ("Text") : juce::String();
    }

    // Writes the preferences (as the program writes them) and starts the program with the
    // arguments on its command line.
    bool start (const Preferences& preferences = quietStart(), const juce::StringArray& arguments = {})
    {
        return display.writePreferences (preferences) && startAsIs (arguments);
    }

    // Starts the program with the preferences its folder holds now (none at a first start).
    bool startAsIs (const juce::StringArray& arguments = {}) { return display.startProgram (app, arguments); }

    // Polls the condition every 'pollMs' until it holds, the program ends or 'timeoutMs' pass;
    // whether it holds then.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs = patienceMs, int pollMs = 20)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition() && app.isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (pollMs);
        return condition();
    }

    // As waitFor, nudging the program's window every 200 ms (see FramedDisplay::nudge): for what
    // the program does on an event that it reads only with the next data from the server.
    bool waitWithNudges (const std::function<bool()>& condition, int timeoutMs = patienceMs)
    {
        int polls = 0;
        return waitFor ([&]
        {
            if (++polls % 10 == 0)
                display.nudge (app.getPid());
            return condition();
        }, timeoutMs);
    }

    // The program's shown top-level windows (see FramedDisplay::findShownWindows), largest first.
    std::vector<FramedDisplay::ShownWindow> shownWindows() const { return display.findShownWindows (app.getPid()); }

    // The shown window of that title, if any.
    std::optional<FramedDisplay::ShownWindow> windowTitled (const juce::String& title) const
    {
        for (const auto& window : shownWindows())
            if (display.titleOf (window.id) == title)
                return window;
        return std::nullopt;
    }

    std::optional<FramedDisplay::ShownWindow> waitForWindowTitled (const juce::String& title, int timeoutMs = patienceMs)
    {
        std::optional<FramedDisplay::ShownWindow> window;
        waitFor ([&] { return (window = windowTitled (title)).has_value(); }, timeoutMs);
        return window;
    }

    // The main window (the largest one shown), once it is shown.
    std::optional<FramedDisplay::ShownWindow> waitForMainWindow (int timeoutMs = patienceMs)
    {
        std::vector<FramedDisplay::ShownWindow> windows;
        waitFor ([&] { return ! (windows = shownWindows()).empty(); }, timeoutMs);
        if (windows.empty())
            return std::nullopt;
        return windows.front();
    }

    // The main window with its frame where it is now (see FramedDisplay::findFramedWindow);
    // nothing while it is not shown and framed.
    std::optional<FramedDisplay::FramedWindow> framedWindow() const { return display.findFramedWindow (app.getPid()); }

    // The main window with its frame, once the window manager has framed and shown it (without
    // one, once it is shown). Polled often: a test may want the place it is first shown at.
    std::optional<FramedDisplay::FramedWindow> waitForFramedWindow (int timeoutMs = patienceMs)
    {
        std::optional<FramedDisplay::FramedWindow> window;
        waitFor ([&] { return (window = framedWindow()).has_value(); }, timeoutMs, 5);
        return window;
    }

    // Waits at most 'timeoutMs' for the program to end; its exit code (see SpawnedProcess).
    std::optional<int> waitForExit (int timeoutMs = patienceMs) { return app.waitForExit (timeoutMs); }

    // Types Ctrl+Q into the main window as a person would and waits for the end: the exit code.
    std::optional<int> quitWithCtrlQ (int timeoutMs = patienceMs)
    {
        if (! display.typeCtrlKey (app.getPid(), 'q'))
            return std::nullopt;
        return waitForExit (timeoutMs);
    }

    // For failure messages: whether it runs or how it ended, and what it printed.
    std::string describe() const
    {
        return (app.getPid() != 0 ? app.describeEnd() : std::string ("it was not started")) + ":\n"
             + log().toStdString();
    }

    juce::String log() const { return display.getProgramLog(); }

    // The events the program reported (see platform/ReportedEvents.h), in their order, from the
    // one at 'first' on: a test keeps their count before it acts, to read what followed.
    juce::StringArray events (int first = 0) const
    {
        juce::StringArray all;
        for (const auto& line : juce::StringArray::fromLines (display.getProgramLog (true)))
            if (line.startsWith (FramedDisplay::eventPrefix))
                all.add (line.substring ((int) std::strlen (FramedDisplay::eventPrefix)));
        all.removeRange (0, first);
        return all;
    }

    // Waits until the program has reported that event at or after the one at 'first'; whether it
    // has.
    bool waitForEvent (const juce::String& what, int first, int timeoutMs = patienceMs)
    {
        return waitFor ([&] { return events (first).contains (what); }, timeoutMs);
    }
    bool isRunning() { return app.isRunning(); }
    pid_t getPid() const noexcept { return app.getPid(); }
    // The program and the programs it started (a desktop's file chooser is one).
    std::set<pid_t> getProcessTree() const { return app.getProcessTree(); }
    SpawnedProcess& process() noexcept { return app; }
    FramedDisplay& getDisplay() const noexcept { return display; }

private:
    FramedDisplay& display;
    SpawnedProcess app;
};
} // namespace qztest
