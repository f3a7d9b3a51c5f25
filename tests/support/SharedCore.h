#pragma once

#include <juce_core/juce_core.h>

#include <pthread.h>
#include <sched.h>
#include <sys/types.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace qztest
{
// Makes another process slow as on a busy machine, in the same way every time: its threads run on
// one core only, which threads of the test's own keep busy meanwhile. Threads the process starts
// later run there too. When the object goes the process may run on its cores again.
class SharedCore
{
public:
    SharedCore (pid_t process, int busyThreads) : pid (process)
    {
        cpu_set_t own;
        CPU_ZERO (&own);
        if (sched_getaffinity (0, sizeof (own), &own) != 0)
            return;
        for (int cpu = CPU_SETSIZE; --cpu >= 0 && core < 0;)
            if (CPU_ISSET (cpu, &own))
                core = cpu;
        if (core < 0)
            return;

        cpu_set_t one;
        CPU_ZERO (&one);
        CPU_SET (core, &one);
        for (int i = 0; i < busyThreads; ++i)
            busy.emplace_back ([this, one]
            {
                pthread_setaffinity_np (pthread_self(), sizeof (one), &one);
                volatile unsigned long spins = 0;
                while (! stop.load (std::memory_order_relaxed))
                    spins = spins + 1;
            });

        bool pinned = false;
        for (const auto thread : threadsOf (process))
        {
            cpu_set_t before;
            CPU_ZERO (&before);
            if (sched_getaffinity (thread, sizeof (before), &before) == 0 && sched_setaffinity (thread, sizeof (one), &one) == 0)
            {
                previous[thread] = before;
                pinned = true;
            }
        }
        ready = pinned;
    }

    ~SharedCore()
    {
        stop = true;
        for (auto& thread : busy)
            thread.join();
        if (previous.empty())
            return;
        // Threads it started since get the mask its first one had.
        for (const auto thread : threadsOf (pid))
        {
            const auto entry = previous.find (thread);
            const auto& mask = entry != previous.end() ? entry->second : previous.begin()->second;
            sched_setaffinity (thread, sizeof (mask), &mask);
        }
    }

    // Whether the process runs on the busy core now.
    bool isReady() const noexcept { return ready; }

private:
    static std::vector<pid_t> threadsOf (pid_t process)
    {
        std::vector<pid_t> threads;
        for (const auto& entry : juce::File ("/proc/" + juce::String (process) + "/task")
                                     .findChildFiles (juce::File::findDirectories, false))
            threads.push_back ((pid_t) entry.getFileName().getIntValue());
        return threads;
    }

    pid_t pid;
    int core = -1;
    bool ready = false;
    std::atomic<bool> stop { false };
    std::vector<std::thread> busy;
    std::map<pid_t, cpu_set_t> previous;

    JUCE_DECLARE_NON_COPYABLE (SharedCore)
};
} // namespace qztest
