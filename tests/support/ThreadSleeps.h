#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace qztest
{
// The threads of this process as the system counts them: each one's sleeps (voluntary context
// switches), each a wake-up of it.
struct ThreadSleeps
{
    // The calling thread's id in the system (not the library's handle).
    static pid_t currentThread() { return (pid_t) ::syscall (SYS_gettid); }

    // The first thread of this process with that name (the framework names its timer thread
    // "JUCE Timer"); nothing when none is.
    static std::optional<pid_t> threadNamed (const juce::String& name)
    {
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name)
                return (pid_t) task.getFileName().getIntValue();
        return std::nullopt;
    }

    // How often that thread has slept so far; nothing once it has ended.
    static std::optional<long long> of (pid_t thread)
    {
        const auto status = juce::File ("/proc/self/task/" + juce::String (thread) + "/status").loadFileAsString();
        for (const auto& line : juce::StringArray::fromLines (status))
            if (line.startsWith ("voluntary_ctxt_switches:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return std::nullopt;
    }
};
} // namespace qztest
