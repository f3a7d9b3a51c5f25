#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace qztest
{
// Makes another process slow as on a busy machine, in the same way every time: its threads run on
// one core only, which threads of the test's own keep busy meanwhile. Threads the process starts
// later run there too. When the object goes the process may run on its cores again.
// Each such core is one of its own: copies of a test that run at once (ctest -j, other checkouts on
// the machine) take one each, by a lock on a file per core, and one that finds none free waits for
// one. The lowest core the test may use is never taken, so that the display server, the window
// manager and the test itself still run on a machine of few cores.
class SharedCore
{
public:
    SharedCore (pid_t process, int busyThreads) : pid (process)
    {
        cpu_set_t own;
        CPU_ZERO (&own);
        if (sched_getaffinity (0, sizeof (own), &own) != 0)
            return;
        core = takeAFreeCore (own);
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
        // Threads it started since get the mask its first one had.
        if (! previous.empty())
            for (const auto thread : threadsOf (pid))
            {
                const auto entry = previous.find (thread);
                const auto& mask = entry != previous.end() ? entry->second : previous.begin()->second;
                sched_setaffinity (thread, sizeof (mask), &mask);
            }
        if (lock >= 0)
            ::close (lock);   // the core is free for the next copy only now
    }

    // Whether the process runs on the busy core now.
    bool isReady() const noexcept { return ready; }

private:
    // The highest core of 'allowed' (the lowest left out) whose lock this object took, waiting up
    // to a minute for one to come free; when none did, the highest, shared; -1 when there is none.
    int takeAFreeCore (const cpu_set_t& allowed)
    {
        std::vector<int> cores;
        for (int cpu = CPU_SETSIZE; --cpu >= 0;)
            if (CPU_ISSET (cpu, &allowed))
                cores.push_back (cpu);
        if (cores.size() > 1)
            cores.pop_back();
        if (cores.empty())
            return -1;

        const auto end = juce::Time::getMillisecondCounter() + 60000;
        do
        {
            for (const auto cpu : cores)
            {
                const auto path = "/tmp/qz-test-core-" + std::to_string (cpu) + ".lock";
                const auto fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
                if (fd >= 0 && ::flock (fd, LOCK_EX | LOCK_NB) == 0)
                {
                    lock = fd;
                    return cpu;
                }
                if (fd >= 0)
                    ::close (fd);
            }
            juce::Thread::sleep (50);
        }
        while (juce::Time::getMillisecondCounter() < end);
        return cores.front();
    }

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
    int lock = -1;   // the file descriptor that holds the core's lock
    bool ready = false;
    std::atomic<bool> stop { false };
    std::vector<std::thread> busy;
    std::map<pid_t, cpu_set_t> previous;

    JUCE_DECLARE_NON_COPYABLE (SharedCore)
};
} // namespace qztest
