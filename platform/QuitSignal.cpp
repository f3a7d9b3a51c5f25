#include "platform/QuitSignal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform
{
namespace
{
// What the handler uses: only what is safe in a signal handler.
std::atomic<int> writeEnd { -1 };
std::atomic_flag signalled = ATOMIC_FLAG_INIT;
std::atomic<bool> came { false };

constexpr char signalByte = 1, stopByte = 0;

extern "C" void onQuitSignal (int number)
{
    if (signalled.test_and_set())
    {
        // The signal stays blocked until the handler returns, and then ends the process.
        ::signal (number, SIG_DFL);
        ::raise (number);
        return;
    }

    came = true;
    const int savedErrno = errno;
    if (const int fd = writeEnd.load(); fd >= 0)
    {
        // A failure needs nothing: a full pipe holds a byte already.
        [[maybe_unused]] const auto written = ::write (fd, &signalByte, 1);
    }
    errno = savedErrno;
}
} // namespace

QuitSignal::QuitSignal()
{
    int ends[2] = { -1, -1 };
    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return;   // the signals keep their default handling

    // The handler never waits; the reader does.
    ::fcntl (ends[1], F_SETFL, ::fcntl (ends[1], F_GETFL) | O_NONBLOCK);
    readEnd = ends[0];
    writeEnd = ends[1];
    signalled.clear();
    came = false;
    ::sigaction (SIGTERM, nullptr, &earlierTerminate);
    ::sigaction (SIGINT, nullptr, &earlierInterrupt);
    catchSignals();
}

QuitSignal::~QuitSignal()
{
    if (readEnd < 0)
        return;

    stopListening();
    ::sigaction (SIGTERM, &earlierTerminate, nullptr);
    ::sigaction (SIGINT, &earlierInterrupt, nullptr);
    ::close (writeEnd.exchange (-1));
    ::close (readEnd);
    came = false;
}

bool QuitSignal::hasCome() noexcept
{
    return came;
}

void QuitSignal::catchSignals()
{
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    // Both blocked in the handler, so that a second signal is acted on only once the first is noted.
    sigemptyset (&action.sa_mask);
    sigaddset (&action.sa_mask, SIGTERM);
    sigaddset (&action.sa_mask, SIGINT);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGTERM, &action, nullptr);
    ::sigaction (SIGINT, &action, nullptr);
}

void QuitSignal::listen (std::function<void()> onSignal)
{
    if (readEnd < 0)
        return;

    callback = std::move (onSignal);
    catchSignals();
    if (! reader.joinable())
        reader = std::thread ([this] { readPipe(); });
}

void QuitSignal::stopListening()
{
    callback = nullptr;
    if (reader.joinable())
    {
        // Cannot fail: the pipe holds at most the one signal's byte.
        [[maybe_unused]] const auto written = ::write (writeEnd.load(), &stopByte, 1);
        reader.join();
    }
}

void QuitSignal::readPipe()
{
    for (;;)
    {
        char byte = stopByte;
        const auto result = ::read (readEnd, &byte, 1);
        if (result < 0 && errno == EINTR)
            continue;
        if (result != 1 || byte == stopByte)
            return;

        // Dropped unread if the message loop is gone; stopListening() comes before that.
        juce::MessageManager::callAsync ([this]
        {
            if (callback)
                callback();
        });
    }
}
} // namespace platform
