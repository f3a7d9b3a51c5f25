#include "platform/MidiSocketBackend.h"
#include "platform/MidiFrameReader.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{

// One connection to the peer. Ports keep the connection they were opened on, so a port of
// a lost connection stays dead after a reconnection.
struct MidiSocketBackend::Link
{
    explicit Link (int socket) : fd (socket) {}

    ~Link()
    {
        if (reader.joinable())
        {
            if (reader.get_id() == std::this_thread::get_id())
                reader.detach();
            else
                reader.join();
        }
        ::close (fd);
    }

    // Ends the connection; the reader sees it and reports the loss unless stopping is set.
    void cut() { ::shutdown (fd, SHUT_RDWR); }

    const int fd;
    std::atomic<bool> alive { true };
    std::atomic<bool> stopping { false };   // ended by us: no loss to report

    std::mutex writeLock;                   // frames never interleave on the socket

    std::mutex inputLock;
    std::vector<std::shared_ptr<MidiInputConnection>> inputs;

    std::thread reader;
};

class MidiSocketBackend::Writer : public MidiDestinationWriter
{
public:
    Writer (std::shared_ptr<Link> l, const SysExPacer& p) : link (std::move (l)), pacer (p) {}

    bool write (const uint8_t* data, size_t size, std::atomic<WriteStop>& stop) override
    {
        if (size == 0 || size > 0xffffffffu)
            return false;

        // Paced, a System Exclusive message crosses as one frame per piece: parts of one
        // message, the first starting with its F0, the last ending with F7.
        if (data[0] == 0xf0 && pacer.getBytesPerSecond() > 0)
            return pacer.write (data, size, stop, [this, &stop] (const uint8_t* piece, size_t pieceSize, SysExPacer::PieceRole role)
            {
                if (role == SysExPacer::PieceRole::end)
                    return writeEnd (piece, pieceSize);
                return writeFrame (piece, pieceSize, &stop, role == SysExPacer::PieceRole::last);
            });

        return writeFrame (data, size, &stop, true);
    }

    int getSysExBytesPerSecond() const override { return pacer.getBytesPerSecond(); }

    bool isLost() const override { return ! link->alive; }

private:
    // The end of a message cut short goes out whatever the stop says, the port closing too, but
    // waits for room in the socket no longer than a second.
    bool writeEnd (const uint8_t* data, size_t size)
    {
        return writeFrame (data, size, nullptr, false, std::chrono::steady_clock::now() + std::chrono::seconds (1));
    }

    // A frame begins with its first byte in the socket. Until then any stop ends it (a peer
    // that reads nothing more may keep it waiting for room): given up, it never begins, however
    // soon room comes. The last piece of a message commits just before its first byte goes, so
    // that a give-up after that finds the message on its way out whole. Once begun, a frame is
    // finished unless the port closes or the deadline passes: half a frame cannot be taken back,
    // and the connection is unusable after it. Without a stop, only the deadline ends the wait.
    bool writeFrame (const uint8_t* data, size_t size, std::atomic<WriteStop>* stop, bool last,
                     std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max())
    {
        const auto frame = makeFrame (data, size);
        const std::lock_guard<std::mutex> guard (link->writeLock);

        for (size_t sent = 0; sent < frame.size();)
        {
            if (! link->alive)
                return false;

            const auto why = stop != nullptr ? stop->load() : WriteStop::none;
            if (why == WriteStop::port || std::chrono::steady_clock::now() >= deadline)
            {
                if (sent > 0)
                    link->cut();
                return false;
            }

            if (sent == 0 && why == WriteStop::message)
                return false;

            pollfd p { link->fd, POLLOUT, 0 };
            const int ready = ::poll (&p, 1, 20);
            if (ready == 0 || (ready < 0 && errno == EINTR))
                continue;

            // Looked at again as the first byte goes: the last piece commits then.
            if (sent == 0 && stop != nullptr && (last ? ! commitLastPiece (*stop) : isStopped (*stop)))
                return false;

            const auto n = ::send (link->fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
                continue;

            if (n <= 0)
            {
                link->cut();
                return false;
            }

            sent += (size_t) n;
        }
        return true;
    }

    std::shared_ptr<Link> link;
    const SysExPacer pacer;
};

MidiSocketBackend::MidiSocketBackend (const juce::String& path, const juce::String& name)
    : socketPath (path), portName (name.isNotEmpty() ? name : juce::String (defaultPortName)),
      pacer (SysExPacer::fromEnvironment (paceEnvironmentVariable, 0))
{
}

MidiSocketBackend::~MidiSocketBackend()
{
    std::shared_ptr<Link> last;
    {
        const std::lock_guard<std::mutex> guard (lock);
        last = std::move (link);
    }
    if (last != nullptr)
        retire (last);
}

std::vector<uint8_t> MidiSocketBackend::makeFrame (const uint8_t* data, size_t size)
{
    // Sized once: the length prefix and the bytes go into their places, nothing grows.
    const auto n = (uint32_t) size;
    std::vector<uint8_t> frame (4 + size);
    for (size_t i = 0; i < 4; ++i)
        frame[i] = (uint8_t) (n >> (8 * i));
    if (size > 0)
        std::copy (data, data + size, frame.begin() + 4);
    return frame;
}

void MidiSocketBackend::retire (const std::shared_ptr<Link>& old)
{
    old->stopping = true;
    old->alive = false;
    old->cut();

    if (old->reader.joinable())
    {
        if (old->reader.get_id() == std::this_thread::get_id())
            old->reader.detach();   // retired from inside one of its own deliveries
        else
            old->reader.join();
    }
}

bool MidiSocketBackend::connect()
{
    const std::lock_guard<std::mutex> connectGuard (connectLock);

    std::shared_ptr<Link> old;
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (link != nullptr && link->alive)
            return true;
        old = std::move (link);
    }
    if (old != nullptr)
        retire (old);

    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto* path = socketPath.toRawUTF8();
    const auto length = std::strlen (path);
    if (length == 0 || length >= sizeof (address.sun_path))
        return false;
    std::memcpy (address.sun_path, path, length);

    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;

    // A full listen queue refuses at once on a non-blocking socket: give it a moment.
    int result = -1;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        result = ::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
        if (result == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    if (result != 0)
    {
        ::close (fd);
        return false;
    }

    auto fresh = std::make_shared<Link> (fd);
    fresh->reader = std::thread (&MidiSocketBackend::read, fresh, this);

    const std::lock_guard<std::mutex> guard (lock);
    link = std::move (fresh);
    return true;
}

std::shared_ptr<MidiSocketBackend::Link> MidiSocketBackend::getLiveLink() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return link != nullptr && link->alive ? link : nullptr;
}

bool MidiSocketBackend::isAvailable() const
{
    return getLiveLink() != nullptr;
}

std::vector<MidiEndpointInfo> MidiSocketBackend::getSources()
{
    return { { portName, portName } };
}

std::vector<MidiEndpointInfo> MidiSocketBackend::getDestinations()
{
    return { { portName, portName } };
}

void MidiSocketBackend::clientCreated()
{
    connect();
}

bool MidiSocketBackend::connectSource (int index, const juce::String&, const std::shared_ptr<MidiInputConnection>& connection)
{
    if (index != 0 || connection == nullptr || ! connect())
        return false;

    auto current = getLiveLink();
    if (current == nullptr)
        return false;

    const std::lock_guard<std::mutex> guard (current->inputLock);
    if (! current->alive)
        return false;   // lost meanwhile: the reader has already let go of its inputs
    current->inputs.push_back (connection);
    return true;
}

void MidiSocketBackend::disconnectSource (const std::shared_ptr<MidiInputConnection>& connection)
{
    if (auto current = getLiveLink())
    {
        const std::lock_guard<std::mutex> guard (current->inputLock);
        auto& inputs = current->inputs;
        inputs.erase (std::remove (inputs.begin(), inputs.end(), connection), inputs.end());
    }

    // Waits for a packet being delivered on the reader.
    if (connection != nullptr)
        connection->close();
}

std::unique_ptr<MidiDestinationWriter> MidiSocketBackend::openDestination (int index, const juce::String&)
{
    if (index != 0 || ! connect())
        return nullptr;

    auto current = getLiveLink();
    if (current == nullptr)
        return nullptr;

    return std::make_unique<Writer> (std::move (current), pacer);
}

void MidiSocketBackend::read (std::shared_ptr<Link> link, MidiSocketBackend* owner)
{
    MidiFrameReader frames (maxFrameSize);
    const auto deliver = [&link] (const uint8_t* data, size_t size)
    {
        std::vector<std::shared_ptr<MidiInputConnection>> targets;
        {
            const std::lock_guard<std::mutex> guard (link->inputLock);
            targets = link->inputs;
        }
        for (auto& target : targets)
            target->deliver (data, size);

        return ! link->stopping;
    };

    uint8_t chunk[8192];

    while (! link->stopping)
    {
        // No timeout: a stop (retire) shuts the socket down, which ends the wait.
        pollfd p { link->fd, POLLIN, 0 };
        const int ready = ::poll (&p, 1, -1);
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;

        const auto n = ::recv (link->fd, chunk, sizeof (chunk), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            break;

        if (! frames.feed (chunk, (size_t) n, deliver))
            break;
    }

    {
        const std::lock_guard<std::mutex> guard (link->inputLock);
        link->alive = false;
        for (auto& input : link->inputs)
            input->markLost();
        link->inputs.clear();
    }

    if (! link->stopping)
        owner->notifySetupChanged();
}

} // namespace platform
