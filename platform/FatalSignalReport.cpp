#include "platform/FatalSignalReport.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QZ_UNDER_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define QZ_UNDER_SANITIZER 1
 #endif
#endif
#ifndef QZ_UNDER_SANITIZER
 #define QZ_UNDER_SANITIZER 0
#endif

namespace platform
{
namespace
{
constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
std::atomic_flag reporting = ATOMIC_FLAG_INIT;

void put (const char* text)
{
    auto length = std::strlen (text);
    while (length > 0)
    {
        const auto n = ::write (STDERR_FILENO, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= (size_t) n;
    }
}

// Decimal or hexadecimal digits into 'buffer' (at least 24 bytes), without the C library's
// formatting, which may allocate.
const char* digits (unsigned long long value, unsigned base, char* buffer)
{
    char* p = buffer + 23;
    *p = '\0';
    do
    {
        *--p = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && p > buffer);
    return p;
}

const char* nameOf (int number)
{
    switch (number)
    {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS:  return "SIGBUS";
        case SIGFPE:  return "SIGFPE";
        case SIGILL:  return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default:      return "signal";
    }
}

extern "C" void onFatalSignal (int number, siginfo_t* info, void*)
{
    // Only the first crash is reported; another thread's crash meanwhile ends the process at once.
    if (! reporting.test_and_set())
    {
        char buffer[24];
        put ("\n");
        put (FatalSignalReport::heading);
        put (" ");
        put (digits ((unsigned) number, 10, buffer));
        put (" (");
        put (nameOf (number));
        put (")");
        if (info != nullptr && info->si_code <= 0)
        {
            // Sent (kill, raise, abort), not raised by a fault: no address to tell.
            put (" sent by process ");
            put (digits ((unsigned long long) info->si_pid, 10, buffer));
        }
        else if (info != nullptr)
        {
            put (" at address 0x");
            put (digits ((unsigned long long) (std::uintptr_t) info->si_addr, 16, buffer));
        }
        put (" in thread ");
        put (digits ((unsigned long long) ::syscall (SYS_gettid), 10, buffer));
        put (", process ");
        put (digits ((unsigned long long) ::getpid(), 10, buffer));
        put ("; stack (innermost first):\n");

        void* frames[128];
        const int count = ::backtrace (frames, 128);
        ::backtrace_symbols_fd (frames, count, STDERR_FILENO);
        put ("end of stack\n");
    }

    // Ends the process by the same signal: back to the default action, raised again once this
    // handler returns (the signal is blocked until then).
    ::signal (number, SIG_DFL);
    ::raise (number);
}
} // namespace

void FatalSignalReport::install()
{
#if ! QZ_UNDER_SANITIZER
    static bool installed = false;
    if (installed)
        return;
    installed = true;

    // The first call loads what the unwinder needs; in the handler it must not load anything.
    void* warmUp[2];
    ::backtrace (warmUp, 2);

    // A stack of its own, for a crash by stack overflow; kept for the whole run. Each thread
    // that wants one must set it; the main thread is where an overflow is likeliest.
    static char alternateStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof (alternateStack);
    ::sigaltstack (&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int number : fatalSignals)
        ::sigaction (number, &action, nullptr);
#endif
}
} // namespace platform
