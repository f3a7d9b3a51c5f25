#pragma once

#include <functional>

// Leaving the application: the one place that decides whether a quit may happen now, and the
// one place that asks the framework to quit.
namespace x40893_application
{
// Quitting now would cut something short: a device search, an open modal dialog or file
// chooser, or a transfer (whose progress dialog is modal too).
bool isQuitRefused();

// The checks of the quit request and of the exit command: refused while isQuitRefused(), else
// the discard question for an edited library; then quits. False when it did not quit.
bool quitIfAllowed();

// Both quits below first close the instance hand-over: a later start's command line is no longer
// taken (its start becomes the instance once this one has gone).

// Asks the framework to quit: when a key asked for it (the latest input the windows took was a
// key press), once the keys held down now are up (see QuitAfterKeyRelease), else at once. Or calls
// what a test put in its place.
void quitApplication();

// Asks the framework to quit at once, whatever keys are held down: a quit that nobody typed (a
// signal, a start without a display). A quit that waits for keys is dropped. Or calls what a test
// put in its place.
void quitApplicationAtOnce();

// A test's stand-in for the framework's quit; an empty function goes back to the framework.
void setQuitHandler (std::function<void()> handler);
} // namespace x40893_application
