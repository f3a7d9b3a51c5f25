#pragma once

namespace platform
{
// What the program does that a test watching it from outside (on a display of its own) cannot
// see, told as it happens: a line "event: <what>" on the standard error for each, only when the
// environment variable named below is set, as those tests set it; otherwise nothing is written.
// A test tells by these what the program did (a quit that went at once, a wait of the message
// loop that came back with nothing to do) instead of by the time it took.
class ReportedEvents
{
public:
    static constexpr const char* environmentVariable = "QZ_REPORT_EVENTS";

    // Whether events are told (read once).
    static bool areOn();

    // Tells it when events are told: one write, whole, from any thread.
    static void report (const char* what);
};
} // namespace platform
