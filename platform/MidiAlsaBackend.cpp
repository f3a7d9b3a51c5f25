#include "platform/MidiAlsaBackend.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <poll.h>

namespace platform
{

namespace
{
    // alsa-lib prints to stderr when there is no sound device; a missing sequencer is a
    // normal state here and is reported by isAvailable().
    void quietAlsaErrors (const char*, int, const char*, int, const char*, ...) {}

    int readEnvironment (const char* name, int fallback, int minimum)
    {
        if (auto* text = std::getenv (name))
        {
            char* end = nullptr;
            const long value = std::strtol (text, &end, 10);
            if (end != text && *end == 0 && value >= minimum && value <= 1000000)
                return (int) value;
        }
        return fallback;
    }

    bool isAnnouncement (const snd_seq_event_t& ev)
    {
        switch (ev.type)
        {
            case SND_SEQ_EVENT_CLIENT_START: case SND_SEQ_EVENT_CLIENT_EXIT: case SND_SEQ_EVENT_CLIENT_CHANGE:
            case SND_SEQ_EVENT_PORT_START:   case SND_SEQ_EVENT_PORT_EXIT:   case SND_SEQ_EVENT_PORT_CHANGE:
                return true;
            default:
                return false;
        }
    }
}

class MidiAlsaBackend::Writer : public MidiDestinationWriter
{
public:
    Writer (std::shared_ptr<MidiAlsaBackend> b, int p) : backend (std::move (b)), port (p)
    {
        snd_midi_event_new (16, &encoder);
    }

    ~Writer() override
    {
        if (encoder != nullptr)
            snd_midi_event_free (encoder);
        backend->deletePort (port);
    }

    bool write (const uint8_t* data, size_t size, const std::atomic<bool>& cancel) override
    {
        if (data[0] == 0xf0)
            return writeSysEx (data, size, cancel);

        if (encoder == nullptr)
            return false;

        snd_seq_event_t ev;
        snd_seq_ev_clear (&ev);
        snd_midi_event_reset_encode (encoder);

        for (size_t i = 0; i < size; ++i)
        {
            if (snd_midi_event_encode_byte (encoder, data[i], &ev) == 1)
            {
                prepare (ev);
                return backend->writeEvent (&ev);
            }
        }
        return false;
    }

private:
    void prepare (snd_seq_event_t& ev) const
    {
        snd_seq_ev_set_source (&ev, port);
        snd_seq_ev_set_subs (&ev);
        snd_seq_ev_set_direct (&ev);
    }

    bool writeSysEx (const uint8_t* data, size_t size, const std::atomic<bool>& cancel)
    {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        const size_t chunk = (size_t) backend->chunkSize;
        const int pace = backend->bytesPerSecond;

        for (size_t offset = 0; offset < size; offset += chunk)
        {
            if (cancel)
                return false;

            const size_t n = std::min (chunk, size - offset);
            snd_seq_event_t ev;
            snd_seq_ev_clear (&ev);
            prepare (ev);
            snd_seq_ev_set_sysex (&ev, (unsigned) n, const_cast<uint8_t*> (data + offset));

            if (! backend->writeEvent (&ev))
                return false;

            // Keep to the cable's speed: the next piece leaves when this one is through.
            if (pace > 0)
            {
                const auto due = start + std::chrono::microseconds ((long long) (offset + n) * 1000000 / pace);
                while (! cancel && Clock::now() < due)
                    std::this_thread::sleep_for (std::min<Clock::duration> (due - Clock::now(), std::chrono::milliseconds (5)));
            }
        }
        return true;
    }

    std::shared_ptr<MidiAlsaBackend> backend;
    int port;
    snd_midi_event_t* encoder = nullptr;
};

MidiAlsaBackend::MidiAlsaBackend()
{
    bytesPerSecond = readEnvironment (paceEnvironmentVariable, defaultBytesPerSecond, 0);
    chunkSize = readEnvironment (chunkEnvironmentVariable, defaultChunkSize, 16);

    snd_lib_error_set_handler (quietAlsaErrors);

    if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
    {
        seq = nullptr;
        return;
    }

    ownClient = snd_seq_client_id (seq);
    snd_midi_event_new (256, &decoder);
    if (decoder != nullptr)
        snd_midi_event_no_status (decoder, 1);   // every message with its own status byte

    // Port announcements become setup changes.
    const int announce = createPort ("QRVMidiAnnounce", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT);
    if (announce >= 0)
        snd_seq_connect_from (seq, announce, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);

    thread = std::thread ([this] { run(); });
}

MidiAlsaBackend::~MidiAlsaBackend()
{
    stopping = true;
    if (thread.joinable())
        thread.join();

    if (decoder != nullptr)
        snd_midi_event_free (decoder);

    if (seq != nullptr)
        snd_seq_close (seq);
}

void MidiAlsaBackend::setClientName (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (seqLock);
    if (seq != nullptr)
        snd_seq_set_client_name (seq, name.toRawUTF8());
}

std::vector<MidiAlsaBackend::Port> MidiAlsaBackend::listPorts (bool readable)
{
    std::vector<Port> ports;
    std::lock_guard<std::mutex> guard (seqLock);
    if (seq == nullptr)
        return ports;

    const unsigned needed = readable ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                                     : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);

    snd_seq_client_info_t* clientInfo;
    snd_seq_port_info_t* portInfo;
    snd_seq_client_info_alloca (&clientInfo);
    snd_seq_port_info_alloca (&portInfo);

    snd_seq_client_info_set_client (clientInfo, -1);
    while (snd_seq_query_next_client (seq, clientInfo) >= 0)
    {
        const int client = snd_seq_client_info_get_client (clientInfo);
        if (client == SND_SEQ_CLIENT_SYSTEM || client == ownClient)
            continue;

        const auto clientName = juce::String::fromUTF8 (snd_seq_client_info_get_name (clientInfo));

        snd_seq_port_info_set_client (portInfo, client);
        snd_seq_port_info_set_port (portInfo, -1);
        while (snd_seq_query_next_port (seq, portInfo) >= 0)
        {
            const unsigned caps = snd_seq_port_info_get_capability (portInfo);
            if ((caps & needed) != needed || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0)
                continue;

            ports.push_back ({ client, snd_seq_port_info_get_port (portInfo),
                               { clientName, juce::String::fromUTF8 (snd_seq_port_info_get_name (portInfo)) } });
        }
    }

    std::sort (ports.begin(), ports.end(), [] (const Port& a, const Port& b)
    {
        return a.client != b.client ? a.client < b.client : a.port < b.port;
    });
    return ports;
}

std::vector<MidiEndpointInfo> MidiAlsaBackend::getSources()
{
    std::vector<MidiEndpointInfo> result;
    for (auto& p : listPorts (true))
        result.push_back (p.info);
    return result;
}

std::vector<MidiEndpointInfo> MidiAlsaBackend::getDestinations()
{
    std::vector<MidiEndpointInfo> result;
    for (auto& p : listPorts (false))
        result.push_back (p.info);
    return result;
}

int MidiAlsaBackend::createPort (const juce::String& name, unsigned capabilities)
{
    // Called with seqLock held or before the thread starts.
    return snd_seq_create_simple_port (seq, name.toRawUTF8(), capabilities,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
}

void MidiAlsaBackend::deletePort (int port)
{
    std::lock_guard<std::mutex> guard (seqLock);
    if (seq != nullptr && port >= 0)
        snd_seq_delete_simple_port (seq, port);
}

bool MidiAlsaBackend::connectSource (int index, const juce::String& portName,
                                     const std::shared_ptr<MidiInputConnection>& connection)
{
    const auto sources = listPorts (true);
    if (index < 0 || index >= (int) sources.size() || connection == nullptr)
        return false;

    int port;
    {
        std::lock_guard<std::mutex> guard (seqLock);
        port = createPort (portName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT);
        if (port < 0)
            return false;

        {
            std::lock_guard<std::mutex> inputGuard (inputLock);
            inputs[port] = connection;
        }

        if (snd_seq_connect_from (seq, port, sources[(size_t) index].client, sources[(size_t) index].port) < 0)
        {
            snd_seq_delete_simple_port (seq, port);
            std::lock_guard<std::mutex> inputGuard (inputLock);
            inputs.erase (port);
            return false;
        }
    }
    return true;
}

void MidiAlsaBackend::disconnectSource (const std::shared_ptr<MidiInputConnection>& connection)
{
    int port = -1;
    {
        std::lock_guard<std::mutex> guard (inputLock);
        for (auto it = inputs.begin(); it != inputs.end(); ++it)
        {
            if (it->second == connection)
            {
                port = it->first;
                inputs.erase (it);
                break;
            }
        }
    }

    deletePort (port);
    connection->close();
}

std::unique_ptr<MidiDestinationWriter> MidiAlsaBackend::openDestination (int index, const juce::String& portName)
{
    const auto destinations = listPorts (false);
    auto self = weak_from_this().lock();
    if (index < 0 || index >= (int) destinations.size() || self == nullptr)
        return nullptr;

    std::lock_guard<std::mutex> guard (seqLock);
    const int port = createPort (portName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_NO_EXPORT);
    if (port < 0)
        return nullptr;

    if (snd_seq_connect_to (seq, port, destinations[(size_t) index].client, destinations[(size_t) index].port) < 0)
    {
        snd_seq_delete_simple_port (seq, port);
        return nullptr;
    }

    return std::make_unique<Writer> (std::move (self), port);
}

bool MidiAlsaBackend::writeEvent (void* event)
{
    auto* ev = static_cast<snd_seq_event_t*> (event);

    // The kernel's pool may be full for a moment: try again for up to a second.
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        int result;
        {
            std::lock_guard<std::mutex> guard (seqLock);
            if (seq == nullptr)
                return false;
            result = snd_seq_event_output_direct (seq, ev);
        }

        if (result >= 0)
            return true;
        if (result != -EAGAIN)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return false;
}

void MidiAlsaBackend::run()
{
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::mutex> guard (seqLock);
        fds.resize ((size_t) snd_seq_poll_descriptors_count (seq, POLLIN));
        snd_seq_poll_descriptors (seq, fds.data(), (unsigned) fds.size(), POLLIN);
    }

    while (! stopping)
    {
        if (poll (fds.data(), (nfds_t) fds.size(), 100) <= 0)
            continue;

        for (;;)
        {
            std::vector<uint8_t> bytes;
            int port = -1;
            bool setupChanged = false;
            {
                std::lock_guard<std::mutex> guard (seqLock);
                snd_seq_event_t* ev = nullptr;
                const int result = snd_seq_event_input (seq, &ev);

                if (result == -ENOSPC)
                    continue;   // input overrun: what was lost is lost, go on reading
                if (result < 0 || ev == nullptr)
                    break;

                port = ev->dest.port;

                if (isAnnouncement (*ev))
                {
                    setupChanged = ev->data.addr.client != ownClient;
                }
                else if (ev->type == SND_SEQ_EVENT_SYSEX)
                {
                    const auto* data = static_cast<const uint8_t*> (ev->data.ext.ptr);
                    bytes.assign (data, data + ev->data.ext.len);
                }
                else if (decoder != nullptr)
                {
                    unsigned char buffer[16];
                    snd_midi_event_reset_decode (decoder);
                    const long n = snd_midi_event_decode (decoder, buffer, sizeof (buffer), ev);
                    if (n > 0)
                        bytes.assign (buffer, buffer + n);
                }
            }

            if (setupChanged)
                notifySetupChanged();

            if (! bytes.empty())
            {
                std::shared_ptr<MidiInputConnection> target;
                {
                    std::lock_guard<std::mutex> guard (inputLock);
                    auto it = inputs.find (port);
                    if (it != inputs.end())
                        target = it->second;
                }
                if (target != nullptr)
                    target->deliver (bytes.data(), bytes.size());
            }
        }
    }
}

} // namespace platform
