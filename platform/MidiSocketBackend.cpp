#include "platform/MidiSocketBackend.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{

namespace
{
    MidiEndpointInfo parseEndpoint (const std::vector<uint8_t>& payload)
    {
        auto separator = std::find (payload.begin(), payload.end(), (uint8_t) 0);
        auto text = [] (auto from, auto to)
        {
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (&*from), (int) (to - from));
        };

        MidiEndpointInfo info;
        info.deviceName = separator == payload.begin() ? juce::String() : text (payload.begin(), separator);
        if (separator != payload.end() && separator + 1 != payload.end())
            info.endpointName = text (separator + 1, payload.end());
        return info;
    }
}

class MidiSocketBackend::Writer : public MidiDestinationWriter
{
public:
    Writer (std::shared_ptr<MidiSocketBackend> b, int index) : backend (std::move (b)), destinationIndex (index) {}

    bool write (const uint8_t* data, size_t size, const std::atomic<bool>&) override
    {
        std::vector<uint8_t> payload;
        payload.reserve (size + 1);
        payload.push_back ((uint8_t) destinationIndex);
        payload.insert (payload.end(), data, data + size);
        return backend->sendFrame (midiData, payload);
    }

private:
    std::shared_ptr<MidiSocketBackend> backend;
    int destinationIndex;
};

MidiSocketBackend::MidiSocketBackend (const juce::String& socketPath, int connectTimeoutMs)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto* path = socketPath.toRawUTF8();
    if (std::strlen (path) == 0 || std::strlen (path) >= sizeof (address.sun_path))
        return;
    std::strcpy (address.sun_path, path);

    fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;

    if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        ::close (fd);
        fd = -1;
        return;
    }

    {
        std::lock_guard<std::mutex> guard (lock);
        connected = true;
    }
    thread = std::thread ([this] { run(); });

    std::unique_lock<std::mutex> guard (lock);
    readyChanged.wait_for (guard, std::chrono::milliseconds (connectTimeoutMs),
                           [this] { return announced || ! connected; });
}

MidiSocketBackend::~MidiSocketBackend()
{
    stopping = true;
    if (fd >= 0)
        ::shutdown (fd, SHUT_RDWR);
    if (thread.joinable())
        thread.join();
    if (fd >= 0)
        ::close (fd);
}

std::vector<uint8_t> MidiSocketBackend::makeFrame (uint8_t type, const std::vector<uint8_t>& payload)
{
    const auto n = (uint32_t) payload.size();
    std::vector<uint8_t> frame { type, (uint8_t) (n >> 24), (uint8_t) (n >> 16), (uint8_t) (n >> 8), (uint8_t) n };
    frame.insert (frame.end(), payload.begin(), payload.end());
    return frame;
}

bool MidiSocketBackend::isAvailable() const
{
    std::lock_guard<std::mutex> guard (lock);
    return connected;
}

std::vector<MidiEndpointInfo> MidiSocketBackend::getSources()
{
    std::lock_guard<std::mutex> guard (lock);
    return connected ? sources : std::vector<MidiEndpointInfo>();
}

std::vector<MidiEndpointInfo> MidiSocketBackend::getDestinations()
{
    std::lock_guard<std::mutex> guard (lock);
    return connected ? destinations : std::vector<MidiEndpointInfo>();
}

void MidiSocketBackend::setClientName (const juce::String& name)
{
    const auto* utf8 = name.toRawUTF8();
    sendFrame (clientName, std::vector<uint8_t> (utf8, utf8 + std::strlen (utf8)));
}

bool MidiSocketBackend::connectSource (int index, const juce::String&, const std::shared_ptr<MidiInputConnection>& connection)
{
    std::lock_guard<std::mutex> guard (lock);
    if (! connected || index < 0 || index >= (int) sources.size() || connection == nullptr)
        return false;

    connections.push_back ({ index, connection });
    return true;
}

void MidiSocketBackend::disconnectSource (const std::shared_ptr<MidiInputConnection>& connection)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        for (auto it = connections.begin(); it != connections.end(); ++it)
        {
            if (it->connection == connection)
            {
                connections.erase (it);
                break;
            }
        }
    }
    connection->close();
}

std::unique_ptr<MidiDestinationWriter> MidiSocketBackend::openDestination (int index, const juce::String&)
{
    auto self = weak_from_this().lock();
    std::lock_guard<std::mutex> guard (lock);
    if (self == nullptr || ! connected || index < 0 || index >= (int) destinations.size() || index > 255)
        return nullptr;

    return std::make_unique<Writer> (std::move (self), index);
}

bool MidiSocketBackend::sendFrame (uint8_t type, const std::vector<uint8_t>& payload)
{
    if (fd < 0 || ! isAvailable())
        return false;

    const auto frame = makeFrame (type, payload);
    std::lock_guard<std::mutex> guard (writeLock);

    for (size_t sent = 0; sent < frame.size();)
    {
        const auto n = ::send (fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += (size_t) n;
    }
    return true;
}

void MidiSocketBackend::run()
{
    std::vector<uint8_t> buffer;
    uint8_t chunk[4096];

    while (! stopping)
    {
        pollfd p { fd, POLLIN, 0 };
        const int ready = ::poll (&p, 1, 100);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;

        const auto n = ::recv (fd, chunk, sizeof (chunk), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;

        buffer.insert (buffer.end(), chunk, chunk + n);

        size_t used = 0;
        while (buffer.size() - used >= 5)
        {
            const uint8_t* head = buffer.data() + used;
            const uint32_t length = ((uint32_t) head[1] << 24) | ((uint32_t) head[2] << 16) | ((uint32_t) head[3] << 8) | head[4];

            if (length > maxPayload)
            {
                lostConnection();   // not our framing: stop listening to it
                return;
            }

            if (buffer.size() - used < 5 + (size_t) length)
                break;

            handleFrame (head[0], std::vector<uint8_t> (head + 5, head + 5 + length));
            used += 5 + length;
        }
        buffer.erase (buffer.begin(), buffer.begin() + (long) used);
    }

    if (! stopping)
        lostConnection();
}

void MidiSocketBackend::handleFrame (uint8_t type, const std::vector<uint8_t>& payload)
{
    if (type == announceSource || type == announceDestination)
    {
        bool changed;
        {
            std::lock_guard<std::mutex> guard (lock);
            (type == announceSource ? sources : destinations).push_back (parseEndpoint (payload));
            changed = announced;
        }
        if (changed)
            notifySetupChanged();
    }
    else if (type == ready)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            announced = true;
        }
        readyChanged.notify_all();
    }
    else if (type == midiData && payload.size() > 1)
    {
        std::vector<std::shared_ptr<MidiInputConnection>> targets;
        {
            std::lock_guard<std::mutex> guard (lock);
            for (auto& c : connections)
                if (c.sourceIndex == payload[0])
                    targets.push_back (c.connection);
        }
        for (auto& target : targets)
            target->deliver (payload.data() + 1, payload.size() - 1);
    }
    // Unknown frames are skipped: a newer peer may say more than we understand.
}

void MidiSocketBackend::lostConnection()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        connected = false;
        sources.clear();
        destinations.clear();
        connections.clear();
    }
    readyChanged.notify_all();
    notifySetupChanged();
}

} // namespace platform
