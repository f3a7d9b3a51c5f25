#pragma once

namespace platform
{
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes what it was and the crashing
// thread's stack to standard error before the process ends by that signal as it would have (so
// that its exit status and a core dump are as without this). The handler uses only calls that
// are safe in a signal handler, on a stack of its own (a stack overflow has none left).
//
// Not installed in a sanitizer build: the sanitizer's own report, with names and lines, is the
// better one.
class FatalSignalReport
{
public:
    // Once, as early as possible in main(); later calls do nothing.
    static void install();

    // The lines a report starts with, for those who look for it.
    static constexpr const char* heading = "fatal signal";
};
} // namespace platform
