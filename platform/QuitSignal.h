#pragma once

#include <csignal>
#include <functional>
#include <thread>

namespace platform
{
// SIGTERM (what the end of a desktop session sends) and SIGINT (Ctrl+C in a terminal) turned into
// a call on the message thread, so that the program ends through its own shut-down and stores what
// it stores there; by default SIGTERM would end the process on the spot.
//
// The handler only writes a byte to a pipe, so a signal that comes before anyone listens waits
// there. A thread of its own reads the pipe and posts the call. The framework's event loop is given
// no descriptor to watch: a modal loop run from one descriptor's callback refills the loop's list of
// due callbacks, and with a third descriptor that list can grow there and move under the outer
// loop (a crash when the quit ends a dialog of the start-up). A signal after the first ends the
// process at once as the signal would by default: a shut-down that does not end can still be ended.
//
// One object at a time, made before the framework starts; it gives both signals back their
// earlier handling when it goes.
class QuitSignal
{
public:
    QuitSignal();
    ~QuitSignal();

    QuitSignal (const QuitSignal&) = delete;
    QuitSignal& operator= (const QuitSignal&) = delete;

    // Calls 'onSignal' on the message thread for a signal, also for one that came already. Needs
    // the framework's message manager. Takes the signals back too: the framework puts a handler of
    // its own on SIGINT as it starts.
    void listen (std::function<void()> onSignal);

    // No more calls. A signal is still caught: a first one is only noted, a later one ends the
    // process.
    void stopListening();

    // Whether a signal has come while an object of this class was there: the program is to end,
    // even while its call has not reached the message thread. Any thread.
    static bool hasCome() noexcept;

private:
    void catchSignals();
    void readPipe();

    int readEnd = -1;
    std::thread reader;
    std::function<void()> callback;
    struct sigaction earlierTerminate {}, earlierInterrupt {};
};
} // namespace platform
