/*
 * Writes each event to standard error in a single write call, only when the environment variable
 * is set.
 */
#include "platform/ReportedEvents.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform
{
bool ReportedEvents::areOn()
{
    // Checked once: setting the variable later changes nothing.
    static const bool on = std::getenv (environmentVariable) != nullptr;
    return on;
}

void ReportedEvents::report (const char* what)
{
    if (! areOn())
        return;

    const auto line = "event: " + std::string (what) + "\n";
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, line.data(), line.size());
}
} // namespace platform
