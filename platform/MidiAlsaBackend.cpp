/*
 * Links the program to the ALSA sequencer as one client with private ports, one receive thread and
 * one Writer per open destination. Core holds the sequencer handle, the decoder and the tables of
 * subscribed inputs and outputs. The backend, its receive thread and every Writer each keep a
 * shared reference to Core, so it lasts until whichever of them ends last. connectSource and
 * openDestination each create a private port and subscribe it to the chosen endpoint. run() turns
 * incoming events into bytes, drops stray sysex pieces and delivers the rest to the matching
 * connection; announcements mark ports lost and report setup changes.
 */
#include "platform/MidiAlsaBackend.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform
{

namespace
{
    // alsa-lib prints to stderr when there is no sound device; a missing sequencer is a
    // normal state here and is reported by isAvailable().
    void quietAlsaErrors (const char*, int, const char*, int, const char*, ...) {}

    // True for the start, exit and change events of clients and ports that the system announce
    // port sends; run() checks these for lost subscriptions and reports them as setup changes.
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

    // Our ports present themselves as generic MIDI ports that belong to an application.
    const unsigned ourPortType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
}

//==============================================================================
struct MidiAlsaBackend::Core
{
    // One subscribed source, keyed in inputs by the port of ours that receives from it. The source
    // address lets run() ignore anything else written to that port, and the filter holds the sysex
    // state for that port alone.
    struct Input
    {
        int sourceClient, sourcePort;
        std::shared_ptr<MidiInputConnection> connection;
        SysExPieceFilter filter;
    };

    // The lost flag is shared with the Writer of this port, so markLostPorts on the receive thread
    // can set it and isLost() can read it without a lock.
    struct Output
    {
        int destinationClient, destinationPort;
        std::shared_ptr<std::atomic<bool>> lost;
    };

    explicit Core (const SysExPacer& p) : pacer (p) {}

    // Runs when the last holder lets go (the backend, the receive thread or a Writer), so the
    // handles close only after no user is left.
    ~Core()
    {
        if (wake >= 0)
            ::close (wake);
        if (decoder != nullptr)
            snd_midi_event_free (decoder);
        if (seq != nullptr)
            snd_seq_close (seq);
    }

    int createPort (const juce::String& name, unsigned capabilities)
    {
        // Called with seqLock held or before the receive thread starts.
        return snd_seq_create_simple_port (seq, name.toRawUTF8(), capabilities, ourPortType);
    }

    // Takes seqLock itself, so callers must not hold it. A negative port, as disconnectSource
    // passes when it finds no entry, is ignored.
    void deletePort (int port)
    {
        std::lock_guard<std::mutex> guard (seqLock);
        if (seq != nullptr && port >= 0)
            snd_seq_delete_simple_port (seq, port);
    }

    // An event goes to the sequencer whole or not at all. Before each try it gives up on any
    // stop, and the last piece of a message commits (commitLastPiece); without a stop (the end of
    // a message cut short), it gives up only after the second.
    bool writeEvent (snd_seq_event_t& ev, std::atomic<WriteStop>* stop, bool last)
    {
        // The kernel's pool may be full for a moment: try again for up to a second.
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            if (stop != nullptr && (last ? ! commitLastPiece (*stop) : isStopped (*stop)))
                return false;

            int result;
            {
                std::lock_guard<std::mutex> guard (seqLock);
                if (seq == nullptr)
                    return false;
                // Direct and unbuffered: nothing waits in alsa-lib's output buffer for a drain.
                result = snd_seq_event_output_direct (seq, &ev);
            }

            if (result >= 0)
                return true;
            // Any error other than a full pool is final and is not retried.
            if (result != -EAGAIN)
                return false;

            // The sleep happens outside seqLock, so the receive thread and other writers can use
            // the handle in the meantime; 200 tries of 5 ms make the one second.
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return false;
    }

    // Marks every port of ours whose subscription the announcement ends.
    void markLostPorts (const snd_seq_event_t& ev)
    {
        // ALSA addresses hold client and port in a byte each, hence the narrowing casts.
        auto address = [] (int client, int port)
        {
            snd_seq_addr_t a;
            a.client = (unsigned char) client;
            a.port = (unsigned char) port;
            return a;
        };

        std::lock_guard<std::mutex> guard (inputLock);
        for (auto& [port, input] : inputs)
        {
            const auto source = address (input.sourceClient, input.sourcePort);
            // For an input the source sends to our port, and the source is also the peer whose
            // exit ends the subscription.
            if (endsSubscription (ev, source, address (ownClient, port), source))
                input.connection->markLost();
        }

        for (auto& [port, output] : outputs)
        {
            const auto destination = address (output.destinationClient, output.destinationPort);
            // For an output our port sends to the destination, and the destination is also the
            // peer.
            if (endsSubscription (ev, address (ownClient, port), destination, destination))
                *output.lost = true;
        }
    }

    snd_seq_t* seq = nullptr;
    snd_midi_event_t* decoder = nullptr;
    // Our own client id: our ports are left out of the lists, and announcements about our client
    // are not reported as setup changes.
    int ownClient = -1;
    const SysExPacer pacer;

    std::mutex seqLock;     // the sequencer handle is used from several threads; taken before inputLock
    std::mutex inputLock;   // guards inputs and outputs
    std::map<int, Input> inputs;     // by our port number
    std::map<int, Output> outputs;   // by our port number

    std::atomic<bool> stopping { false };
    int wake = -1;   // readable once stopping is set: the receive thread waits with no timeout
};

//==============================================================================
bool MidiAlsaBackend::encodeMessage (snd_midi_event_t* encoder, const uint8_t* data, size_t size, snd_seq_event& ev)
{
    // Rejects running status (a first byte below 0x80) and sysex, which goes through the pacer
    // instead; the encoder must get one whole message that starts with its status byte.
    if (encoder == nullptr || data == nullptr || size == 0 || data[0] < 0x80 || data[0] == 0xf0)
        return false;

    snd_seq_ev_clear (&ev);
    // Clears what a previous message left in the encoder, so it cannot join or complete this one.
    snd_midi_event_reset_encode (encoder);

    for (size_t i = 0; i < size; ++i)
    {
        const int result = snd_midi_event_encode_byte (encoder, data[i], &ev);
        if (result < 0)
            return false;
        // A result of 1 means an event is complete. A note-on 90 3C 40 completes at i = 2, so i +
        // 1 == size and it succeeds; with a fourth byte after it, the call fails.
        if (result == 1)
            return i + 1 == size;   // bytes left over are not part of this message
    }
    // Bytes used up before an event is complete, such as 90 3C alone, mean failure.
    return false;
}

std::vector<uint8_t> MidiAlsaBackend::decodeEvent (snd_midi_event_t* decoder, const snd_seq_event& ev)
{
    std::vector<uint8_t> bytes;

    if (ev.type == SND_SEQ_EVENT_SYSEX)
    {
        // Only variable-length events carry sysex bytes through ext; otherwise the vector stays
        // empty, and the filter then rejects it.
        if ((ev.flags & SND_SEQ_EVENT_LENGTH_MASK) == SND_SEQ_EVENT_LENGTH_VARIABLE && ev.data.ext.ptr != nullptr)
        {
            const auto* data = static_cast<const uint8_t*> (ev.data.ext.ptr);
            bytes.assign (data, data + ev.data.ext.len);
        }
        return bytes;
    }

    if (decoder == nullptr)
        return bytes;

    // Large enough for the longest translation (a 14-bit parameter: four controller messages).
    unsigned char buffer[16];
    // Each event is decoded on its own; because of no_status, every message starts with its own
    // status byte.
    snd_midi_event_reset_decode (decoder);
    // A negative or zero count leaves the vector empty.
    const long n = snd_midi_event_decode (decoder, buffer, (long) sizeof (buffer), &ev);
    if (n > 0)
        bytes.assign (buffer, buffer + n);
    return bytes;
}

// For a client exit only the peer's client must match, and for a port exit both client and port
// must match; an unsubscribe must match both ends exactly. An input from 20:0 to our 128:1 ends
// when client 20 exits, when port 20:0 exits, or when 20:0 is unsubscribed from 128:1.
bool MidiAlsaBackend::endsSubscription (const snd_seq_event_t& ev, const snd_seq_addr_t& sender,
                                        const snd_seq_addr_t& dest, const snd_seq_addr_t& peer)
{
    auto same = [] (const snd_seq_addr_t& a, const snd_seq_addr_t& b) { return a.client == b.client && a.port == b.port; };

    switch (ev.type)
    {
        case SND_SEQ_EVENT_CLIENT_EXIT:       return ev.data.addr.client == peer.client;
        case SND_SEQ_EVENT_PORT_EXIT:         return same (ev.data.addr, peer);
        case SND_SEQ_EVENT_PORT_UNSUBSCRIBED: return same (ev.data.connect.sender, sender) && same (ev.data.connect.dest, dest);
        default:                              return false;
    }
}

// inSysEx is true between a first piece (starting with F0 but not ending with F7) and the piece
// that ends with F7. A continuation piece that comes while no sysex is open is dropped, because
// its start was never accepted. Pieces F0 7D …, then …, then … F7 all pass; a further piece
// without F0 after them does not.
bool MidiAlsaBackend::SysExPieceFilter::accept (bool isSysExPiece, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return false;

    if (! isSysExPiece)
    {
        // Real-time messages may come between the pieces; anything else ends the message.
        if (bytes[0] < 0xf8)
            inSysEx = false;
        return true;
    }

    if (bytes[0] == 0xf0)
    {
        // A whole sysex in one event (F0 … F7) leaves inSysEx false.
        inSysEx = bytes.back() != 0xf7;
        return true;
    }

    if (! inSysEx)
        return false;

    if (bytes.back() == 0xf7)
        inSysEx = false;
    return true;
}

//==============================================================================
class MidiAlsaBackend::Writer : public MidiDestinationWriter
{
public:
    Writer (std::shared_ptr<Core> c, int p, snd_midi_event_t* e, std::shared_ptr<std::atomic<bool>> l)
        : core (std::move (c)), port (p), encoder (e), lost (std::move (l)) {}

    // The outputs entry goes first so markLostPorts stops touching it; inputLock is released
    // before deletePort takes seqLock.
    ~Writer() override
    {
        {
            std::lock_guard<std::mutex> guard (core->inputLock);
            core->outputs.erase (port);
        }
        snd_midi_event_free (encoder);
        core->deletePort (port);
    }

    int getSysExBytesPerSecond() const override { return core->pacer.getBytesPerSecond(); }

    // Writes to a port without subscribers succeed, so only the announcements tell.
    bool isLost() const override { return *lost; }

    // A sysex, marked by a first byte of F0, goes through the pacer in pieces. Any other message
    // must encode to exactly one event, which is written as a last piece and so goes through the
    // stop's commit step.
    bool write (const uint8_t* data, size_t size, std::atomic<WriteStop>& stop) override
    {
        if (data == nullptr || size == 0)
            return false;

        if (data[0] == 0xf0)
            return writeSysEx (data, size, stop);

        snd_seq_event_t ev;
        if (! encodeMessage (encoder, data, size, ev))
            return false;

        prepare (ev);
        return core->writeEvent (ev, &stop, true);
    }

private:
    // Sends from our port to all its subscribers and delivers at once, without queue scheduling.
    void prepare (snd_seq_event_t& ev) const
    {
        snd_seq_ev_set_source (&ev, port);
        snd_seq_ev_set_subs (&ev);
        snd_seq_ev_set_direct (&ev);
    }

    bool writeSysEx (const uint8_t* data, size_t size, std::atomic<WriteStop>& stop)
    {
        return core->pacer.write (data, size, stop, [&] (const uint8_t* piece, size_t pieceSize, SysExPacer::PieceRole role)
        {
            snd_seq_event_t ev;
            snd_seq_ev_clear (&ev);
            prepare (ev);
            // The setter takes a non-const pointer, hence the cast.
            snd_seq_ev_set_sysex (&ev, (unsigned) pieceSize, const_cast<uint8_t*> (piece));

            // An end piece, which closes a message cut short, is written without the stop so the
            // stop cannot keep it back; a last piece must first commit through the stop.
            return core->writeEvent (ev, role == SysExPacer::PieceRole::end ? nullptr : &stop,
                                     role == SysExPacer::PieceRole::last);
        });
    }

    std::shared_ptr<Core> core;
    int port;
    snd_midi_event_t* encoder;
    std::shared_ptr<std::atomic<bool>> lost;
};

//==============================================================================
MidiAlsaBackend::MidiAlsaBackend()
    : pacer (SysExPacer::fromEnvironment (paceEnvironmentVariable, defaultBytesPerSecond, chunkEnvironmentVariable)),
      core (std::make_shared<Core> (pacer))
{
    // The handler applies to all of alsa-lib in the process, not only to this backend.
    snd_lib_error_set_handler (quietAlsaErrors);

    snd_seq_t* seq = nullptr;
    // Non-blocking mode makes snd_seq_event_input return -EAGAIN when empty, instead of waiting
    // while it holds seqLock.
    if (snd_seq_open (&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0 || seq == nullptr)
        return;

    snd_midi_event_t* decoder = nullptr;
    const int ownClient = snd_seq_client_id (seq);
    // On failure the handle is closed and core->seq stays null, so isAvailable() reports false.
    if (ownClient < 0 || snd_midi_event_new (0, &decoder) < 0 || decoder == nullptr)
    {
        snd_seq_close (seq);
        return;
    }
    snd_midi_event_no_status (decoder, 1);   // every message with its own status byte

    core->seq = seq;
    core->decoder = decoder;
    core->ownClient = ownClient;

    // Port announcements become setup changes; without them the ports still work.
    const int announce = core->createPort ("QRVMidiAnnounce", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT);
    // If the subscription to the system announce port fails, that port is removed and no setup
    // changes will be reported.
    if (announce >= 0 && snd_seq_connect_from (seq, announce, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0)
        snd_seq_delete_simple_port (seq, announce);

    // If eventfd fails, wake stays -1 and run() polls with a 100 ms timeout instead.
    core->wake = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);

    try
    {
        // The thread holds its own reference to core, so the core outlives the backend when the
        // thread is detached.
        thread = std::thread (&MidiAlsaBackend::run, core, this);
    }
    catch (...)
    {
        // Without a receive thread nothing could be heard: behave as if there were no sequencer.
        snd_midi_event_free (core->decoder);
        // Every method checks seq first, so a null seq makes the backend behave as if no sequencer
        // existed.
        snd_seq_close (core->seq);
        core->decoder = nullptr;
        core->seq = nullptr;
    }
}

MidiAlsaBackend::~MidiAlsaBackend()
{
    // stopping is set before the wake, so a thread that returns from poll sees it at the loop
    // test.
    core->stopping = true;
    if (core->wake >= 0)
    {
        const uint64_t one = 1;
        // Adding to the eventfd counter makes the descriptor readable; only an interrupted write
        // is repeated.
        while (::write (core->wake, &one, sizeof (one)) < 0 && errno == EINTR) {}
    }

    if (thread.joinable())
    {
        // The last reference may go in a callback on the receive thread itself (an input
        // closed from its own packet): that thread then ends on its own, keeping the core.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

bool MidiAlsaBackend::isAvailable() const
{
    return core->seq != nullptr;
}

void MidiAlsaBackend::setClientName (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (core->seqLock);
    // An empty name leaves the client name as it was.
    if (core->seq != nullptr && name.isNotEmpty())
        snd_seq_set_client_name (core->seq, name.toRawUTF8());
}

std::vector<MidiAlsaBackend::Port> MidiAlsaBackend::listPorts (bool readable)
{
    std::vector<Port> ports;
    std::lock_guard<std::mutex> guard (core->seqLock);
    if (core->seq == nullptr)
        return ports;

    // A source must be readable and allow read subscriptions; a destination must be writable and
    // allow write subscriptions.
    const unsigned needed = readable ? (SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ)
                                     : (SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);

    snd_seq_client_info_t* clientInfo;
    snd_seq_port_info_t* portInfo;
    snd_seq_client_info_alloca (&clientInfo);
    snd_seq_port_info_alloca (&portInfo);

    // A client or port of -1 makes the query-next calls start with the first one.
    snd_seq_client_info_set_client (clientInfo, -1);
    while (snd_seq_query_next_client (core->seq, clientInfo) >= 0)
    {
        const int client = snd_seq_client_info_get_client (clientInfo);
        // The system client and our own client are skipped, and at 956 ports marked NO_EXPORT are
        // skipped as well, so our private ports never appear.
        if (client == SND_SEQ_CLIENT_SYSTEM || client == core->ownClient)
            continue;

        const auto clientName = juce::String::fromUTF8 (snd_seq_client_info_get_name (clientInfo));

        snd_seq_port_info_set_client (portInfo, client);
        snd_seq_port_info_set_port (portInfo, -1);
        while (snd_seq_query_next_port (core->seq, portInfo) >= 0)
        {
            const unsigned caps = snd_seq_port_info_get_capability (portInfo);
            if ((caps & needed) != needed || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0)
                continue;

            ports.push_back ({ client, snd_seq_port_info_get_port (portInfo),
                               { clientName, juce::String::fromUTF8 (snd_seq_port_info_get_name (portInfo)) } });
        }
    }

    // Sorting by client, then port, gives a stable order for the same setup; connectSource and
    // openDestination index into a fresh list. Ports 20:1, 14:0, 20:0 come out as 14:0, 20:0,
    // 20:1.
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

bool MidiAlsaBackend::connectSource (int index, const juce::String& portName,
                                     const std::shared_ptr<MidiInputConnection>& connection)
{
    if (connection == nullptr)
        return false;

    // The index refers to this fresh list of sources.
    const auto sources = listPorts (true);
    if (index < 0 || index >= (int) sources.size())
        return false;

    const auto& source = sources[(size_t) index];

    std::lock_guard<std::mutex> guard (core->seqLock);
    if (core->seq == nullptr)
        return false;

    const int port = core->createPort (portName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT);
    if (port < 0)
        return false;

    {
        std::lock_guard<std::mutex> inputGuard (core->inputLock);
        core->inputs[port] = { source.client, source.port, connection, {} };
    }

    // If the subscription fails, both the inputs entry and the port are undone.
    if (snd_seq_connect_from (core->seq, port, source.client, source.port) < 0)
    {
        {
            std::lock_guard<std::mutex> inputGuard (core->inputLock);
            core->inputs.erase (port);
        }
        snd_seq_delete_simple_port (core->seq, port);
        return false;
    }
    return true;
}

void MidiAlsaBackend::disconnectSource (const std::shared_ptr<MidiInputConnection>& connection)
{
    if (connection == nullptr)
        return;

    // If the connection is not found, port stays -1; deletePort ignores that, and close() is still
    // called.
    int port = -1;
    {
        std::lock_guard<std::mutex> guard (core->inputLock);
        for (auto it = core->inputs.begin(); it != core->inputs.end(); ++it)
        {
            // The entry is removed under inputLock, so run() no longer routes events to this
            // connection.
            if (it->second.connection == connection)
            {
                port = it->first;
                core->inputs.erase (it);
                break;
            }
        }
    }

    // Deleting the port ends its subscription; close() waits for a packet being delivered.
    core->deletePort (port);
    connection->close();
}

std::unique_ptr<MidiDestinationWriter> MidiAlsaBackend::openDestination (int index, const juce::String& portName)
{
    const auto destinations = listPorts (false);
    if (index < 0 || index >= (int) destinations.size())
        return nullptr;

    snd_midi_event_t* encoder = nullptr;
    // A 16-byte encoder buffer holds any message other than sysex, which is the only kind it
    // encodes.
    if (snd_midi_event_new (16, &encoder) < 0 || encoder == nullptr)
        return nullptr;

    std::lock_guard<std::mutex> guard (core->seqLock);
    int port = -1;
    if (core->seq != nullptr)
        port = core->createPort (portName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_NO_EXPORT);

    const auto& destination = destinations[(size_t) index];
    // On success, outputs gets the entry with the shared lost flag, and the Writer takes over the
    // encoder and the port.
    if (port >= 0 && snd_seq_connect_to (core->seq, port, destination.client, destination.port) >= 0)
    {
        auto lost = std::make_shared<std::atomic<bool>> (false);
        {
            std::lock_guard<std::mutex> inputGuard (core->inputLock);
            core->outputs[port] = { destination.client, destination.port, lost };
        }
        return std::make_unique<Writer> (core, port, encoder, lost);
    }

    // On any failure, the port and the encoder are freed here.
    if (port >= 0)
        snd_seq_delete_simple_port (core->seq, port);
    snd_midi_event_free (encoder);
    return nullptr;
}

//==============================================================================
void MidiAlsaBackend::run (std::shared_ptr<Core> core, MidiAlsaBackend* owner)
{
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::mutex> guard (core->seqLock);
        // The descriptors are fetched once; seq is set here because the thread starts only after a
        // successful open.
        const int count = snd_seq_poll_descriptors_count (core->seq, POLLIN);
        if (count > 0)
        {
            fds.resize ((size_t) count);
            // The second resize trims the list to the number actually filled; a negative return
            // leaves it empty.
            fds.resize ((size_t) std::max (0, snd_seq_poll_descriptors (core->seq, fds.data(), (unsigned) count, POLLIN)));
        }
    }

    // The sequencer's descriptors, then the stop's: with it the wait needs no timeout, so an idle
    // program is not woken here (without it, a stop is seen within 100 ms).
    const auto sequencerDescriptors = fds.size();
    if (core->wake >= 0)
        fds.push_back ({ core->wake, POLLIN, 0 });
    const int timeoutMs = core->wake >= 0 ? -1 : 100;

    // `owner` is touched only while stopping is unset: the destructor either joins this
    // thread first or, run from one of its callbacks, sets stopping before returning here.
    while (! core->stopping)
    {
        // With no descriptors there is nothing to wait on, so the branch below sleeps 100 ms on
        // each pass instead of spinning.
        const int ready = fds.empty() ? 0 : poll (fds.data(), (nfds_t) fds.size(), timeoutMs);
        if (ready <= 0)
        {
            if (fds.empty() || (ready < 0 && errno != EINTR))
                std::this_thread::sleep_for (std::chrono::milliseconds (100));
            continue;
        }

        // Only the sequencer's descriptors count. If only the eventfd woke the thread, the loop
        // goes back and tests stopping.
        const bool sequencerReady = std::any_of (fds.begin(), fds.begin() + (std::ptrdiff_t) sequencerDescriptors,
                                                 [] (const pollfd& p) { return p.revents != 0; });
        if (! sequencerReady)
            continue;

        // poll reports only readiness, so this loop reads events until -EAGAIN.
        while (! core->stopping)
        {
            std::vector<uint8_t> bytes;
            std::shared_ptr<MidiInputConnection> target;
            bool setupChanged = false;
            int result;
            {
                std::lock_guard<std::mutex> guard (core->seqLock);
                snd_seq_event_t* ev = nullptr;
                result = snd_seq_event_input (core->seq, &ev);

                if (result == -ENOSPC)
                {
                    // Input overrun: events are lost, and with them maybe pieces of a message.
                    std::lock_guard<std::mutex> inputGuard (core->inputLock);
                    for (auto& input : core->inputs)
                        input.second.filter.eventsLost();
                    continue;
                }

                if (result >= 0 && ev != nullptr)
                {
                    if (isAnnouncement (*ev) || ev->type == SND_SEQ_EVENT_PORT_UNSUBSCRIBED)
                    {
                        core->markLostPorts (*ev);
                        // Changes to our own client, such as our ports coming and going, are not
                        // reported; an unsubscribe only marks ports lost.
                        setupChanged = isAnnouncement (*ev) && ev->data.addr.client != core->ownClient;
                    }
                    else
                    {
                        std::lock_guard<std::mutex> inputGuard (core->inputLock);
                        auto it = core->inputs.find (ev->dest.port);

                        // Only what the connected source sends: anyone may write to a writable port.
                        if (it != core->inputs.end()
                             && ev->source.client == it->second.sourceClient && ev->source.port == it->second.sourcePort)
                        {
                            // Decoding happens under both locks, because every input shares the
                            // one decoder.
                            bytes = decodeEvent (core->decoder, *ev);
                            if (it->second.filter.accept (ev->type == SND_SEQ_EVENT_SYSEX, bytes))
                                target = it->second.connection;
                        }
                    }
                }
            }

            if (result < 0)
            {
                // Anything but "nothing more to read" (a device gone, say) would spin here.
                if (result != -EAGAIN)
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                break;
            }

            // The notice is sent outside the locks, so a callback can call back into the backend,
            // which takes seqLock.
            if (setupChanged)
                owner->notifySetupChanged();

            // A callback may have destroyed the backend; its destructor set stopping, so owner is
            // not touched again, and core stays alive through this thread's reference.
            if (core->stopping)
                return;

            // Delivery happens outside the locks, so a connection can be disconnected from its own
            // callback.
            if (target != nullptr)
                target->deliver (bytes.data(), bytes.size());
        }
    }
}

} // namespace platform
