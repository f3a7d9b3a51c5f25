#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qztest
{
// A display that takes connections and answers none of them until the test lets them go: a start
// connecting to it waits there, its main thread held before the framework starts (as at a server
// slow to come up) while its other threads run. Let go, every connection either fails, as where
// no server is, or goes on to a real display's server, whose windows the test then looks at.
// Its socket is the abstract one the X library tries first, so no file is left anywhere.
class HeldDisplay
{
public:
    HeldDisplay()
    {
        if (::pipe2 (wake, O_CLOEXEC) != 0)
            return;
        // Far from the numbers of servers and of the tests' unserved displays.
        for (int number = 5711; number < 5811 && server < 0; ++number)
        {
            const auto path = "/tmp/.X11-unix/X" + std::to_string (number);
            if (juce::File (path).exists())
                continue;
            server = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (bindAbstract (server, path) && ::listen (server, 8) == 0)
                name = ":" + std::to_string (number);
            else
                closeDescriptor (server);
        }
        if (server >= 0)
            worker = std::thread ([this] { run(); });
    }

    ~HeldDisplay()
    {
        letGo (Mode::failing);
        if (worker.joinable())
            worker.join();
        closeDescriptor (wake[0]);
        closeDescriptor (wake[1]);
    }

    // ":N"; empty when no number could be taken.
    const std::string& getName() const noexcept { return name; }
    // How many connections it took so far.
    int connections() const noexcept { return accepted; }

    // Every connection fails from now on.
    void fail() { letGo (Mode::failing); }
    // The held connections and every later one go on to the server of 'display' (":N").
    void passTo (const juce::String& display)
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            upstreamPath = "/tmp/.X11-unix/X" + display.fromFirstOccurrenceOf (":", false, false).upToFirstOccurrenceOf (".", false, false).toStdString();
        }
        letGo (Mode::passing);
    }

private:
    enum class Mode { holding, passing, failing };
    struct Pair { int client, upstream; };

    static bool bindAbstract (int fd, const std::string& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy (address.sun_path + 1, path.data(), path.size());
        return ::bind (fd, reinterpret_cast<sockaddr*> (&address), (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + path.size())) == 0;
    }

    static void closeDescriptor (int& fd)
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }

    void letGo (Mode to)
    {
        if (mode.exchange (to) != to && wake[1] >= 0)
        {
            const char byte = 1;
            [[maybe_unused]] const auto written = ::write (wake[1], &byte, 1);
        }
    }

    int connectUpstream()
    {
        std::string path;
        {
            const std::lock_guard<std::mutex> guard (lock);
            path = upstreamPath;
        }
        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy (address.sun_path, path.c_str(), sizeof (address.sun_path) - 1);
        if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
            return fd;
        ::close (fd);
        return -1;
    }

    // Takes a connection on to the server, or ends it when that cannot be reached.
    void pass (int client)
    {
        if (const int upstream = connectUpstream(); upstream >= 0)
            pairs.push_back ({ client, upstream });
        else
            ::close (client);
    }

    // Copies what one end sent to the other; false when that end has gone.
    static bool copy (int from, int to)
    {
        char buffer[65536];
        const auto n = ::read (from, buffer, sizeof (buffer));
        if (n <= 0)
            return false;
        for (ssize_t done = 0; done < n;)
        {
            const auto w = ::write (to, buffer + done, (size_t) (n - done));
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }

    void run()
    {
        std::vector<int> held;
        for (;;)
        {
            const auto now = mode.load();
            if (now == Mode::failing)
                break;
            if (now == Mode::passing)
            {
                for (const int client : held)
                    pass (client);
                held.clear();
            }

            std::vector<pollfd> fds { { wake[0], POLLIN, 0 }, { server, POLLIN, 0 } };
            for (const auto& pair : pairs)
                fds.insert (fds.end(), { { pair.client, POLLIN, 0 }, { pair.upstream, POLLIN, 0 } });
            if (::poll (fds.data(), fds.size(), -1) < 0)
                continue;

            if (fds[0].revents != 0)
            {
                char byte = 0;
                [[maybe_unused]] const auto got = ::read (wake[0], &byte, 1);
            }
            if (fds[1].revents != 0)
                if (const int client = ::accept4 (server, nullptr, nullptr, SOCK_CLOEXEC); client >= 0)
                {
                    ++accepted;
                    if (mode == Mode::passing)
                        pass (client);
                    else
                        held.push_back (client);
                }

            // A connection passed on just now (accepted after the poll) was not polled.
            const size_t polled = (fds.size() - 2) / 2;
            std::vector<Pair> open;
            for (size_t i = 0; i < pairs.size(); ++i)
            {
                const auto& pair = pairs[i];
                const short fromClient = i < polled ? fds[2 + 2 * i].revents : 0;
                const short fromServer = i < polled ? fds[3 + 2 * i].revents : 0;
                if ((fromClient != 0 && ! copy (pair.client, pair.upstream)) || (fromServer != 0 && ! copy (pair.upstream, pair.client)))
                {
                    ::close (pair.client);
                    ::close (pair.upstream);
                }
                else
                {
                    open.push_back (pair);
                }
            }
            pairs = std::move (open);
        }

        for (const int client : held)
            ::close (client);
        for (const auto& pair : pairs)
        {
            ::close (pair.client);
            ::close (pair.upstream);
        }
        pairs.clear();
        closeDescriptor (server);
    }

    int server = -1;
    int wake[2] { -1, -1 };
    std::string name, upstreamPath;
    std::mutex lock;
    std::atomic<Mode> mode { Mode::holding };
    std::atomic<int> accepted { 0 };
    std::vector<Pair> pairs;   // the worker's
    std::thread worker;
};
} // namespace qztest
