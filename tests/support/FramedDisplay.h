#pragma once

#include "support/SpawnedProcess.h"

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <utility>
#include <optional>
#include <set>
#include <vector>

namespace qztest
{
// A private X server with a window manager that frames its windows (Xvfb and openbox, twm,
// fluxbox or icewm: each frames windows in its own way, and twm does not say how thick its frames
// are), for tests that need real frames, or without one, for tests that need a screen no
// other program draws on or sends events to. The tests' shared display has no window manager, and one started there
// would reframe every other test's windows. The server picks a free display number itself. Both
// programs end and the folder goes with the object, with all that a program killed there left in
// it (its socket too).
class FramedDisplay
{
public:
    enum class WindowManager { openbox, twm, fluxbox, icewm, none };
    static const char* nameOf (WindowManager manager);

    // Starts the server with one screen of 'screenSize' (and the window manager) and waits until
    // it runs; see getProblem().
    explicit FramedDisplay (WindowManager manager = WindowManager::openbox, juce::Point<int> screenSize = { 1280, 1024 });
    ~FramedDisplay();

    // What is not installed ("Xvfb is not installed"); empty when all is.
    const juce::String& getMissing() const noexcept { return missing; }
    // Why an installed server or window manager did not come up; empty when it runs.
    const juce::String& getProblem() const noexcept { return problem; }

    // ":N", for DISPLAY.
    const juce::String& getName() const noexcept { return name; }

    // A folder of its own for the programs that the test starts there.
    const juce::File& getFolder() const noexcept { return folder; }

    // The application itself, started on this display with the folder as its home (its
    // preferences, its runtime folder) and the arguments on its command line; what it prints goes
    // to getProgramLog(), with the events it reports (see platform/ReportedEvents.h).
    bool startProgram (SpawnedProcess& program, const juce::StringArray& arguments = {}) const;
    // The environment the application is started in there, on the named display (this one, or a
    // display standing in front of it), its events reported or not.
    SpawnedProcess::Environment programEnvironment (const std::string& displayName, bool reportEvents = true) const;
    // Without the waits of the message loop, which are many, unless asked for.
    juce::String getProgramLog (bool withEveryWait = false) const;
    static constexpr const char* eventPrefix = "event: ";

    // The preferences file of the program started there.
    juce::File getPreferencesFile() const;
    // Writes it as the program does, each key with its "Value".
    bool writePreferences (const std::vector<std::pair<const char*, int>>& values) const;
    // A stored value; nothing when the file or the key is missing.
    std::optional<int> readPreference (const char* key) const;

    struct FramedWindow
    {
        juce::Rectangle<int> content;   // the window's client area on screen
        juce::BorderSize<int> frame;    // what the window manager adds around it, as the windows on the server show
    };

    // The window manager's work area on the current desktop (_NET_WORKAREA): the screen less its
    // panels; nothing where it announces none.
    std::optional<juce::Rectangle<int>> workArea() const;

    // The top-level window of the process, once the window manager has framed and shown it;
    // without a window manager, once it is shown (with no frame).
    std::optional<FramedWindow> findFramedWindow (pid_t process) const;

    // Gives the process's window the keyboard focus and types Ctrl and the key on the server's
    // keyboard, as a person would. False when it could not.
    bool typeCtrlKey (pid_t process, char key) const;
    // Gives the window the keyboard focus, as a click on it would; false when the server refused.
    bool focus (unsigned int window) const;
    // Brings the window up over the others (a window manager is asked to) and waits until no
    // other window of the screen lies over it; false when it did not come up.
    bool raise (unsigned int window) const;
    // Gives the window the keyboard focus and types the keys (X keysyms) as one chord: pressed in
    // order, released in reverse.
    bool typeKeys (unsigned int window, std::initializer_list<unsigned long> keysyms) const;
    bool typeKeys (unsigned int window, const std::vector<unsigned long>& keysyms) const;
    // Presses the left button at one screen position, moves the pointer to the other one and lets
    // go there, as a hand would; the pointer stays there.
    bool drag (juce::Point<int> from, juce::Point<int> to) const;
    // Moves the pointer to a screen position and clicks the left button there, as a hand would.
    bool click (juce::Point<int> at) const;
    // Clicks the left button twice at a screen position, as a hand does; the pointer stays there.
    bool doubleClick (juce::Point<int> at) const;
    // Moves the pointer to a screen position, as a hand would; a button held stays down (a drag).
    bool movePointer (juce::Point<int> to) const;
    // Moves the pointer to a screen position and presses the left button there, which stays down
    // until releaseButton lets it go where the pointer is then.
    bool pressButton (juce::Point<int> at) const;
    bool releaseButton() const;
    // Moves the pointer to a screen position and clicks the left button there as soon as it
    // arrives, as a quick hand does: the program gets the move, the press and the release together.
    bool quickClick (juce::Point<int> at) const;
    // Whether the window has the keyboard focus, as the server says.
    bool hasTheFocus (unsigned int window) const;
    // The window that has the keyboard focus, as the server says (0: none; 1: the pointer's window).
    unsigned int focusedWindow() const;
    // Whether the window has an icon of its own (_NET_WM_ICON).
    bool hasIcon (unsigned int window) const;
    // Shows a small window of the test's own in the screen's bottom right corner and gives it the
    // keyboard focus, as a person turning to another program would. False when it could not.
    bool focusAWindowOfItsOwn() const;
    // The title a top-level window shows (its WM_NAME); empty when it has none.
    juce::String getTitle (unsigned int window) const;
    // Asks the window manager to put a window in one or two states ("_NET_WM_STATE_FULLSCREEN"), as
    // a taskbar, a pager or a desktop's keys do.
    bool askForWindowState (unsigned int window, const std::vector<const char*>& states) const;
    // Whether the window's _NET_WM_STATE, as the window manager keeps it, holds the state.
    bool hasWindowState (unsigned int window, const char* state) const;

    // The process's top-level windows that are shown, with their client areas on screen, largest
    // first; with or without a window manager.
    struct ShownWindow
    {
        unsigned int id;
        juce::Rectangle<int> content;
        pid_t process = 0;   // whose window it is
    };
    std::vector<ShownWindow> findShownWindows (pid_t process) const;
    // The same for several processes: with SpawnedProcess::getProcessTree, those of the program
    // and of the programs it started (a desktop's file chooser, zenity or kdialog, is one).
    std::vector<ShownWindow> findShownWindowsOf (const std::set<pid_t>& processes) const;
    // The title a window shows (its UTF-8 name, else its plain one); empty when it has none.
    juce::String titleOf (unsigned int window) const;

    // What the screen shows in the area (RGB), as another program on the display would see it.
    juce::Image grabScreen (juce::Rectangle<int> area) const;
    // The same as the server holds it (4 bytes a pixel, blue first), empty when it gave none: what
    // a look that only compares needs, with no picture made.
    juce::MemoryBlock readScreen (juce::Rectangle<int> area) const;

    // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    bool askToClose (unsigned int window) const;

    // Sends the process's window an event that means nothing to it. The framework reads its
    // connection to the server only when data arrives there, so an event that came in while it
    // waited for the answer to a request of its own is handled only with the next data. A desktop
    // always brings more (the pointer, focus, the window manager); a bare test server does not.
    void nudge (pid_t process) const;

    // Stops the window manager's process (SIGSTOP) or lets it go on (SIGCONT), as a busy machine
    // may keep it from running for a while; false without one.
    bool pauseWindowManager (bool paused) const;

private:
    // Moves the pointer to 'at', lets it rest 'restMs', then clicks the left button 'clicks'
    // times, each press held 'holdMs' and as long between two.
    bool clickAt (juce::Point<int> at, int clicks, int restMs, int holdMs) const;
    std::optional<unsigned int> findClientWindow (pid_t process) const;

    juce::File folder;
    SpawnedProcess server, windowManager;
    juce::String name, missing, problem;
    WindowManager manager;
    void* connection = nullptr;   // xcb_connection_t
};
} // namespace qztest
