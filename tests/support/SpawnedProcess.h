#pragma once

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qztest
{
// A program started with an environment of its own (the test's, with some variables replaced),
// which juce::ChildProcess cannot give. It is asked to end (SIGTERM, then SIGKILL) and reaped
// when the object goes, whatever path the test took.
class SpawnedProcess
{
public:
    using Environment = std::map<std::string, std::string>;

    SpawnedProcess() = default;
    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

    ~SpawnedProcess() { stop(); }

    // Starts the program (searched on PATH); its output goes to 'output' (nothing when that is
    // empty). With 'wantStdOut', its standard output comes to readLine() instead.
    bool start (const juce::StringArray& arguments, const Environment& changes,
                const juce::File& output = {}, bool wantStdOut = false)
    {
        stop();

        std::vector<std::string> args;
        for (const auto& a : arguments)
            args.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);

        Environment merged;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry (*e);
            const auto equals = entry.find ('=');
            if (equals != std::string::npos)
                merged[entry.substr (0, equals)] = entry.substr (equals + 1);
        }
        for (const auto& [name, value] : changes)
            merged[name] = value;
        std::vector<std::string> entries;
        for (const auto& [name, value] : merged)
            entries.push_back (name + "=" + value);
        std::vector<char*> envp;
        for (auto& e : entries)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        int pipeEnds[2] = { -1, -1 };
        if (wantStdOut && ::pipe2 (pipeEnds, O_CLOEXEC) != 0)
            return false;

        const auto outputPath = output == juce::File() ? std::string ("/dev/null") : output.getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (wantStdOut)
            posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
        else
            posix_spawn_file_actions_adddup2 (&actions, STDERR_FILENO, STDOUT_FILENO);
        // Nothing of this process (its X connection, its sockets) is handed on.
        posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

        const int result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);

        if (wantStdOut)
        {
            ::close (pipeEnds[1]);
            readEnd = pipeEnds[0];
        }
        if (result != 0)
        {
            pid = 0;
            return false;
        }
        return true;
    }

    pid_t getPid() const noexcept { return pid; }

    // The program and every process it started, at any depth, that has not been reaped yet.
    std::set<pid_t> getProcessTree() const
    {
        if (pid == 0)
            return {};

        // Each one's parent, from /proc/<pid>/stat: "pid (name) state ppid ...", where the name
        // may hold spaces and parentheses itself.
        std::multimap<pid_t, pid_t> children;
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            if (! entry.getFileName().containsOnly ("0123456789"))
                continue;
            const auto stat = entry.getChildFile ("stat").loadFileAsString();
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
            if (fields.size() > 1)
                children.emplace ((pid_t) fields[1].getIntValue(), (pid_t) entry.getFileName().getIntValue());
        }

        std::set<pid_t> tree { pid };
        for (std::vector<pid_t> next { pid }; ! next.empty();)
        {
            const auto parent = next.back();
            next.pop_back();
            for (auto [child, end] = children.equal_range (parent); child != end; ++child)
                if (tree.insert (child->second).second)
                    next.push_back (child->second);
        }
        return tree;
    }

    bool isRunning() { return pid != 0 && ! exitStatus && reap (WNOHANG); }

    // One line of its standard output, waiting at most 'timeoutMs'; nothing on time-out or end.
    std::optional<juce::String> readLine (int timeoutMs)
    {
        std::string line;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (readEnd >= 0)
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= end)
                return std::nullopt;
            pollfd p { readEnd, POLLIN, 0 };
            if (::poll (&p, 1, (int) (end - now)) <= 0)
                continue;
            char c = 0;
            if (::read (readEnd, &c, 1) != 1)
                return std::nullopt;
            if (c == '\n')
                return juce::String (line);
            line += c;
        }
        return std::nullopt;
    }

    // Waits at most 'timeoutMs' for the program to end; its exit code, or nothing when it still
    // runs or ended through a signal.
    std::optional<int> waitForExit (int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);
        if (! exitStatus || ! WIFEXITED (*exitStatus))
            return std::nullopt;
        return WEXITSTATUS (*exitStatus);
    }

    // How it ended, for messages.
    std::string describeEnd() const
    {
        if (! exitStatus)
            return "it has not ended";
        if (WIFSIGNALED (*exitStatus))
            return "it ended through signal " + std::to_string (WTERMSIG (*exitStatus));
        return "it ended with " + std::to_string (WEXITSTATUS (*exitStatus));
    }

    // Asks the program to end, then ends it; always reaps it.
    void stop()
    {
        if (pid != 0 && ! exitStatus)
        {
            ::kill (pid, SIGTERM);
            waitForExit (5000);
            if (! exitStatus)
            {
                ::kill (pid, SIGKILL);
                reap (0);
            }
        }
        if (readEnd >= 0)
            ::close (readEnd);
        readEnd = -1;
        pid = 0;
        exitStatus.reset();
    }

private:
    // True while it still runs.
    bool reap (int options)
    {
        int status = 0;
        pid_t r;
        do
            r = ::waitpid (pid, &status, options);
        while (r < 0 && errno == EINTR);
        if (r == 0)
            return true;
        exitStatus = r == pid ? status : -1;
        return false;
    }

    pid_t pid = 0;
    int readEnd = -1;
    std::optional<int> exitStatus;
};
} // namespace qztest
