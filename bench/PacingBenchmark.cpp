// How long a paced System Exclusive dump takes against its bytes over the wire rate, and so the
// pace it keeps over the long run: written through the socket back end at 3125 bytes per second to
// a peer in this process that reads all it gets, on a quiet machine and with three busy processes
// per core beside it, in its session and in one of their own. Measures and prints only.

#include "Benchmarks.h"
#include "platform/MidiSocketBackend.h"
#include "support/ListeningSocket.h"
#include "support/ScopedEnvironment.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int wireBytesPerSecond = 3125;

// Listens on a Unix socket, takes one connection and reads what arrives until it ends.
class DrainingPeer
{
public:
    explicit DrainingPeer (const std::string& path)
    {
        server = qztest::listenAt (path, 1);
        listening = server >= 0;
        if (listening)
            reader = std::thread ([this]
            {
                const int connection = ::accept4 (server, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    return;
                char buffer[8192];
                while (::recv (connection, buffer, sizeof (buffer), 0) > 0) {}
                ::close (connection);
            });
    }

    ~DrainingPeer()
    {
        if (server >= 0)
            ::shutdown (server, SHUT_RDWR);   // ends an accept still waiting
        if (reader.joinable())
            reader.join();
        if (server >= 0)
            ::close (server);
    }

    bool listening = false;

private:
    int server = -1;
    std::thread reader;
};

// `perCore` processes spinning beside this one for every core while it lives, as other programs
// keeping a machine busy would: in this process's session, or in one of their own (a scheduler
// that shares the processor between sessions first then keeps them from crowding this one out).
class BusyCores
{
public:
    BusyCores (unsigned perCore, bool sessionOfTheirOwn)
    {
        for (unsigned i = 0; i < perCore * std::max (1u, std::thread::hardware_concurrency()); ++i)
        {
            const pid_t pid = ::fork();
            if (pid == 0)
            {
                if (sessionOfTheirOwn)
                    ::setsid();
                for (volatile unsigned long n = 0;; n = n + 1) {}   // spins until killed, touching nothing of the parent's
            }
            if (pid > 0)
                workers.push_back (pid);
        }
    }

    ~BusyCores()
    {
        for (auto pid : workers)
            ::kill (pid, SIGKILL);
        for (auto pid : workers)
            ::waitpid (pid, nullptr, 0);
    }

    size_t size() const { return workers.size(); }

private:
    std::vector<pid_t> workers;
};

double loadAverage()
{
    double load = 0.0;
    if (auto* f = std::fopen ("/proc/loadavg", "r"))
    {
        if (std::fscanf (f, "%lf", &load) != 1)
            load = 0.0;
        std::fclose (f);
    }
    return load;
}

// Seconds the back end's write of one dump takes; negative when it was not written whole.
double writeDump (platform::MidiDestinationWriter& writer, const std::vector<uint8_t>& dump)
{
    std::atomic<platform::WriteStop> stop { platform::WriteStop::none };
    const auto start = std::chrono::steady_clock::now();
    const bool whole = writer.write (dump.data(), dump.size(), stop);
    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    return whole ? seconds : -1.0;
}
} // namespace

void runPacingBenchmark (bool quick)
{
    const size_t size = quick ? 16384 : 114305;
    std::printf ("\nA paced dump of %zu bytes at %d bytes/s through the socket back end (%.2f s on the wire)\n\n",
                 size, wireBytesPerSecond, (double) size / wireBytesPerSecond);
    std::printf ("%-44s %9s %9s %9s %9s %9s\n", "", "wall s", "x wire", "late ms", "pace off", "load");

    const auto folder = juce::File::createTempFile ("qzpace");
    folder.createDirectory();
    const auto path = folder.getChildFile ("midi").getFullPathName().toStdString();
    {
        DrainingPeer peer (path);
        std::shared_ptr<platform::MidiSocketBackend> backend;
        {
            ScopedEnvironment pace (platform::MidiSocketBackend::paceEnvironmentVariable,
                                    std::to_string (wireBytesPerSecond).c_str());
            backend = std::make_shared<platform::MidiSocketBackend> (juce::String (path));
        }
        auto writer = peer.listening ? backend->openDestination (0, "QRVMidiOutPort") : nullptr;
        if (writer == nullptr)
        {
            std::printf ("    not measured: the socket could not be opened\n");
        }
        else
        {
            std::vector<uint8_t> dump (size, 0x15);
            dump.front() = 0xF0;
            dump.back() = 0xF7;
            const double wire = (double) size / wireBytesPerSecond;

            const auto print = [&] (const char* label, double seconds)
            {
                if (seconds < 0)
                    std::printf ("%-44s not written whole\n", label);
                else
                    std::printf ("%-44s %9.3f %9.5f %9.1f %8.3f%% %9.1f\n", label, seconds, seconds / wire,
                                 (seconds - wire) * 1000.0, (wire / seconds - 1.0) * 100.0, loadAverage());
            };

            print ("quiet", writeDump (*writer, dump));
            for (const bool ownSession : { false, true })
            {
                BusyCores busy (3, ownSession);
                char label[64];
                std::snprintf (label, sizeof (label), "%zu busy processes, 3 per core, %s", busy.size(),
                               ownSession ? "own session" : "same session");
                print (label, writeDump (*writer, dump));
            }
            writer.reset();
        }
        backend.reset();
    }
    ::unlink (path.c_str());
    folder.deleteRecursively();
}
