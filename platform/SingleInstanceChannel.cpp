#include "platform/SingleInstanceChannel.h"
#include "platform/PreferencesFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{
using Clock = std::chrono::steady_clock;

int millisecondsUntil (Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
    return left > 0 ? (int) left : 0;
}

// False when the path does not fit into an address (about 107 bytes).
bool makeAddress (const juce::File& file, sockaddr_un& address)
{
    const auto path = file.getFullPathName();
    const auto length = path.getNumBytesAsUTF8();

    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;

    if (length == 0 || length >= sizeof (address.sun_path))
        return false;

    std::memcpy (address.sun_path, path.toRawUTF8(), length);
    return true;
}

void closeDescriptor (int& fd)
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}

// Waits for 'events' on fd until the deadline; false on timeout, error, hang-up without data,
// or when 'abort' (a pipe) becomes readable.
bool waitFor (int fd, short events, Clock::time_point deadline, int abort = -1)
{
    for (;;)
    {
        pollfd fds[2] { { fd, events, 0 }, { abort, POLLIN, 0 } };
        const int ready = ::poll (fds, abort >= 0 ? 2 : 1, millisecondsUntil (deadline));

        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (abort >= 0 && fds[1].revents != 0))
            return false;
        if ((fds[0].revents & events) != 0)
            return true;
        return false; // POLLERR, POLLHUP or POLLNVAL without what was asked for
    }
}

bool readExactly (int fd, void* destination, size_t size, Clock::time_point deadline, int abort)
{
    auto* bytes = static_cast<char*> (destination);
    size_t done = 0;

    while (done < size)
    {
        const auto n = ::recv (fd, bytes + done, size - done, MSG_DONTWAIT);

        if (n > 0)
            done += (size_t) n;
        else if (n == 0)
            return false; // the peer closed early
        else if (errno == EINTR)
            continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        else if (! waitFor (fd, POLLIN, deadline, abort))
            return false;
    }
    return true;
}

bool writeExactly (int fd, const void* source, size_t size, Clock::time_point deadline)
{
    const auto* bytes = static_cast<const char*> (source);
    size_t done = 0;

    while (done < size)
    {
        // MSG_NOSIGNAL: a peer that went away must not end this process with SIGPIPE.
        const auto n = ::send (fd, bytes + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);

        if (n >= 0)
            done += (size_t) n;
        else if (errno == EINTR)
            continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        else if (! waitFor (fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

// Lets the listener thread or a stopping owner wait on the wake-up pipe alone.
void waitOnPipe (int pipe, int milliseconds)
{
    pollfd p { pipe, POLLIN, 0 };
    ::poll (&p, 1, milliseconds);
}
} // namespace

SingleInstanceChannel::SingleInstanceChannel()
    : SingleInstanceChannel (getDefaultFolder(), defaultName)
{
}

SingleInstanceChannel::SingleInstanceChannel (const juce::File& f, const juce::String& n)
    : SingleInstanceChannel (f, n, Timing())
{
}

SingleInstanceChannel::SingleInstanceChannel (const juce::File& f, const juce::String& n, Timing t)
    : folder (f), name (n), timing (t)
{
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (listener.joinable())
    {
        const char stop = 1;
        while (::write (wakePipe[1], &stop, 1) < 0 && errno == EINTR) {}
        listener.join();
    }

    if (listenSocket >= 0)
    {
        closeDescriptor (listenSocket);

        // Only the file this instance made goes; the lock is still held, so no other instance
        // can have replaced it, but a hand-made file of the same name is left alone.
        struct stat info {};
        const auto path = getSocketFile().getFullPathName();
        if (::lstat (path.toRawUTF8(), &info) == 0 && info.st_dev == socketDevice && info.st_ino == socketInode)
            ::unlink (path.toRawUTF8());
    }

    closeDescriptor (wakePipe[0]);
    closeDescriptor (wakePipe[1]);
    closeDescriptor (lockFile); // releases the lock, after the socket file is gone
}

juce::File SingleInstanceChannel::getDefaultFolder()
{
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    {
        const juce::File runtimeFolder (juce::String::fromUTF8 (runtime));
        if (runtimeFolder.isDirectory())
            return runtimeFolder;
    }
    return getPreferencesFolder();
}

juce::MemoryBlock SingleInstanceChannel::makeMessage (const juce::String& commandLine)
{
    const auto length = (juce::uint32) commandLine.getNumBytesAsUTF8();
    juce::MemoryBlock message;
    juce::MemoryOutputStream out (message, false);
    out.writeInt ((int) length); // little-endian
    out.write (commandLine.toRawUTF8(), length);
    out.flush();
    return message;
}

bool SingleInstanceChannel::sendCommandLine (const juce::File& socketFile, const juce::String& commandLine, int timeoutMs)
{
    return handOver (socketFile, commandLine, timeoutMs) == Answer::acknowledged;
}

SingleInstanceChannel::Answer SingleInstanceChannel::handOver (const juce::File& socketFile, const juce::String& commandLine, int timeoutMs)
{
    if (commandLine.getNumBytesAsUTF8() > maxMessageSize)
        return Answer::unreachable;

    sockaddr_un address;
    if (! makeAddress (socketFile, address))
        return Answer::unreachable;

    int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Answer::unreachable;

    const auto deadline = Clock::now() + std::chrono::milliseconds (timeoutMs);
    auto answer = Answer::unreachable;

    // A Unix-domain connect completes at once or fails (refused: nobody listens; EAGAIN: backlog full).
    if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
    {
        const auto message = makeMessage (commandLine);

        if (writeExactly (fd, message.getData(), message.getSize(), deadline))
        {
            // The listener closes without a byte when it does not take the line; silence until
            // the deadline tells nothing.
            juce::uint8 byte = 0;
            if (readExactly (fd, &byte, 1, deadline, -1))
                answer = byte == acknowledgement ? Answer::acknowledged : Answer::refused;
            else if (Clock::now() < deadline)
                answer = Answer::refused;
        }
    }

    closeDescriptor (fd);
    return answer;
}

SingleInstanceChannel::StartResult SingleInstanceChannel::start (const juce::String& commandLine, CommandLineCallback onCommandLine)
{
    if (started)
        return result;

    started = true;
    callback = std::move (onCommandLine);
    result = StartResult::failed;

    sockaddr_un address;
    if (! makeAddress (getSocketFile(), address) || ! folder.isDirectory())
        return result;

    lockFile = ::open (getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFile < 0)
        return result;

    auto deadline = Clock::now() + std::chrono::milliseconds (timing.handOverTimeoutMs);
    bool refused = false;

    for (;;)
    {
        if (::flock (lockFile, LOCK_EX | LOCK_NB) == 0)
        {
            // The lock is held by nobody else, so no instance runs: whatever socket file
            // exists is stale.
            if (listen())
                return result = StartResult::listening;
            break;
        }

        if (errno != EWOULDBLOCK && errno != EINTR)
            break;

        // Another instance holds the lock: it listens, or is about to (between its lock and
        // its listen), or is ending (then the lock comes free on a later round).
        // Its answer may wait for its application; one that refuses is ending and is given time to go.
        const auto answer = handOver (getSocketFile(), commandLine, timing.answerTimeoutMs);
        if (answer == Answer::acknowledged)
        {
            closeDescriptor (lockFile);
            return result = StartResult::handedOver;
        }
        if (answer == Answer::refused && ! refused)
        {
            refused = true;
            deadline = std::max (deadline, Clock::now() + std::chrono::milliseconds (timing.handOverTimeoutMs));
        }

        if (Clock::now() >= deadline)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (20)); // retry pace, not synchronisation
    }

    closeDescriptor (lockFile);
    return result;
}

bool SingleInstanceChannel::listen()
{
    sockaddr_un address;
    if (! makeAddress (getSocketFile(), address))
        return false;

    ::unlink (address.sun_path);

    int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    struct stat info {};
    if (::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) != 0
        || ::chmod (address.sun_path, 0600) != 0
        || ::listen (fd, 16) != 0
        || ::lstat (address.sun_path, &info) != 0
        || ::pipe2 (wakePipe, O_CLOEXEC) != 0)
    {
        ::unlink (address.sun_path);
        closeDescriptor (fd);
        return false;
    }

    socketDevice = info.st_dev;
    socketInode = info.st_ino;
    listenSocket = fd;
    listener = std::thread ([this] { run(); });
    return true;
}

void SingleInstanceChannel::run()
{
    for (;;)
    {
        pollfd fds[2] { { listenSocket, POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
        const int ready = ::poll (fds, 2, -1);

        if (ready < 0)
        {
            if (errno != EINTR)
                waitOnPipe (wakePipe[0], 100);
            continue;
        }

        if (fds[1].revents != 0)
            return;

        if ((fds[0].revents & POLLIN) == 0)
            continue;

        const int client = ::accept4 (listenSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);

        if (client >= 0)
            serveClient (client);
        else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            waitOnPipe (wakePipe[0], 100); // out of resources: try again shortly, stay stoppable
    }
}

void SingleInstanceChannel::serveClient (int client)
{
    juce::String commandLine;
    bool valid = false;

    {
        // Only the same user's processes may hand over a command line.
        ucred peer {};
        socklen_t peerSize = sizeof (peer);
        const bool sameUser = ::getsockopt (client, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0
                           && peer.uid == ::geteuid();

        const auto deadline = Clock::now() + std::chrono::milliseconds (timing.clientTimeoutMs);
        juce::uint8 header[4] {};

        if (sameUser && readExactly (client, header, sizeof (header), deadline, wakePipe[0]))
        {
            const auto length = juce::ByteOrder::littleEndianInt (header);

            if (length <= maxMessageSize)
            {
                juce::HeapBlock<char> text ((size_t) length + 1, true);

                if (readExactly (client, text.get(), length, deadline, wakePipe[0])
                    && std::memchr (text.get(), 0, length) == nullptr
                    && juce::CharPointer_UTF8::isValidString (text.get(), (int) length))
                {
                    commandLine = juce::String::fromUTF8 (text.get(), (int) length);
                    valid = true;
                }
            }
        }

        // Acknowledged only once the application has taken it: one that is ending takes no more,
        // and the later start, left unanswered, becomes the instance once this one has gone.
        // The application may take a while to decide; the answer gets time of its own.
        if (valid && takenByTheApplication (commandLine))
            writeExactly (client, &acknowledgement, 1, Clock::now() + std::chrono::milliseconds (timing.clientTimeoutMs));
    }

    ::close (client);
}

bool SingleInstanceChannel::takenByTheApplication (const juce::String& commandLine)
{
    if (! callback)
        return true;

    try
    {
        return callback (commandLine);
    }
    catch (...)
    {
        // The listener serves the next start whatever the application did with this one.
        return false;
    }
}
} // namespace platform
