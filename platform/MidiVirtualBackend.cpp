/*
 * A MIDI back end held in memory, whose sources and destinations are added and removed at run
 * time. Each port has an id drawn from one counter and kept apart from its list index: connections
 * and Writers hold ids and look their port up again, so removing an earlier port neither redirects
 * nor breaks them. deliver sends bytes through a source's splitter to every input connected to it.
 * write records a message on its destination, waits out the destination's delay, then hands it to
 * the destination's handler unless stopped. One mutex guards all lists, while setup-change
 * notices, deliveries and handlers run after it is released.
 */
#include "platform/MidiVirtualBackend.h"

#include <thread>

namespace platform
{

// Holds a weak_ptr, so an open port does not keep the backend alive: once the backend is gone,
// writes fail and the port reports itself lost.
class MidiVirtualBackend::Writer : public MidiDestinationWriter
{
public:
    Writer (std::weak_ptr<MidiVirtualBackend> b, int id, juce::String port)
        : backend (std::move (b)), destinationId (id), portName (std::move (port)) {}

    // Takes this port's name off the destination's list of open ports; nothing happens when the
    // backend or the destination has gone.
    ~Writer() override
    {
        if (auto b = backend.lock())
            b->writerClosed (destinationId, portName);
    }

    bool write (const uint8_t* data, size_t size, std::atomic<WriteStop>& stop) override
    {
        auto b = backend.lock();
        return b != nullptr && b->write (destinationId, data, size, stop);
    }

    // Lost once the destination's id is no longer found, that is, after removeDestination.
    bool isLost() const override
    {
        auto b = backend.lock();
        if (b == nullptr)
            return true;
        std::lock_guard<std::mutex> guard (b->lock);
        return b->findDestination (destinationId) < 0;
    }

private:
    std::weak_ptr<MidiVirtualBackend> backend;
    int destinationId;
    juce::String portName;
};

MidiVirtualBackend::MidiVirtualBackend() = default;
MidiVirtualBackend::~MidiVirtualBackend() = default;

// The returned index stays valid only until an earlier source is removed. A new source delivers
// each message as one packet until setSourceSplitter changes that.
int MidiVirtualBackend::addSource (const juce::String& device, const juce::String& endpoint)
{
    int index;
    {
        std::lock_guard<std::mutex> guard (lock);
        sources.push_back ({ nextId++, { device, endpoint },
                             std::make_shared<MidiPacketSplitter> (MidiPacketSplitter::whole()) });
        index = (int) sources.size() - 1;
    }
    // Notified after the lock is released, so a listener that lists the ports again does not block
    // on the non-recursive mutex.
    notifySetupChanged();
    return index;
}

int MidiVirtualBackend::addDestination (const juce::String& device, const juce::String& endpoint, MessageHandler handler)
{
    int index;
    {
        std::lock_guard<std::mutex> guard (lock);
        Destination d;
        d.id = nextId++;
        d.info = { device, endpoint };
        d.handler = std::move (handler);
        destinations.push_back (std::move (d));
        index = (int) destinations.size() - 1;
    }
    notifySetupChanged();
    return index;
}

// Makes one device with a "MIDI OUT" source and a "MIDI IN" destination, which causes two
// setup-change notices.
MidiVirtualBackend::Instrument MidiVirtualBackend::addInstrument (const juce::String& device, MessageHandler handler)
{
    Instrument result;
    result.sourceIndex = addSource (device, "MIDI OUT");
    result.destinationIndex = addDestination (device, "MIDI IN", std::move (handler));
    return result;
}

bool MidiVirtualBackend::removeSource (int index)
{
    // Keeps the dropped connections referenced until after the lock is released and the notice is
    // sent, so their release happens outside the lock.
    std::vector<std::shared_ptr<MidiInputConnection>> cut;
    {
        std::lock_guard<std::mutex> guard (lock);
        if (index < 0 || index >= (int) sources.size())
            return false;

        const int id = sources[(size_t) index].id;
        sources.erase (sources.begin() + index);

        for (auto it = connections.begin(); it != connections.end();)
        {
            if (it->sourceId == id)
            {
                it->connection->markLost();
                cut.push_back (it->connection);
                it = connections.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }
    notifySetupChanged();
    return true;
}

// Open Writers are left as they are: their next write or isLost looks up the id, fails to find it
// and reports the loss.
bool MidiVirtualBackend::removeDestination (int index)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        if (index < 0 || index >= (int) destinations.size())
            return false;
        destinations.erase (destinations.begin() + index);
    }
    notifySetupChanged();
    return true;
}

// Stores a copy, so later use of the caller's splitter does not affect this source.
void MidiVirtualBackend::setSourceSplitter (int sourceIndex, const MidiPacketSplitter& splitter)
{
    std::lock_guard<std::mutex> guard (lock);
    if (sourceIndex >= 0 && sourceIndex < (int) sources.size())
        sources[(size_t) sourceIndex].splitter = std::make_shared<MidiPacketSplitter> (splitter);
}

int MidiVirtualBackend::deliver (int sourceIndex, const std::vector<uint8_t>& bytes)
{
    std::shared_ptr<MidiPacketSplitter> splitter;
    {
        std::lock_guard<std::mutex> guard (lock);
        if (sourceIndex < 0 || sourceIndex >= (int) sources.size())
            return 0;
        splitter = sources[(size_t) sourceIndex].splitter;
    }
    // Passes the stored splitter by value, so its generator never advances. Every delivery starts
    // from the same state, and a random splitter cuts the same bytes the same way each time.
    return deliver (sourceIndex, bytes, *splitter);
}

int MidiVirtualBackend::deliver (int sourceIndex, const std::vector<uint8_t>& bytes, MidiPacketSplitter splitter)
{
    std::vector<std::shared_ptr<MidiInputConnection>> targets;
    {
        std::lock_guard<std::mutex> guard (lock);
        // Checked again because the lock was released in between, and the source may have been
        // removed meanwhile.
        if (sourceIndex < 0 || sourceIndex >= (int) sources.size())
            return 0;

        const int id = sources[(size_t) sourceIndex].id;
        // Targets are gathered under the lock but delivered to outside it. An input disconnected
        // meanwhile may still receive these packets, and disconnectSource's close waits for them.
        // Each input gets packet 1 before any input gets packet 2.
        for (auto& c : connections)
            if (c.sourceId == id)
                targets.push_back (c.connection);
    }

    // Every input sees the same cut, packet by packet, as from one driver.
    for (auto& packet : splitter.split (bytes))
        for (auto& target : targets)
            target->deliver (packet.data(), packet.size());

    // Counts the inputs reached; an invalid index gives 0.
    return (int) targets.size();
}

void MidiVirtualBackend::setSourceRefusesOpening (int sourceIndex, bool refuses)
{
    std::lock_guard<std::mutex> guard (lock);
    if (sourceIndex >= 0 && sourceIndex < (int) sources.size())
        sources[(size_t) sourceIndex].refusesOpening = refuses;
}

void MidiVirtualBackend::setDestinationRefusesOpening (int destinationIndex, bool refuses)
{
    std::lock_guard<std::mutex> guard (lock);
    if (destinationIndex >= 0 && destinationIndex < (int) destinations.size())
        destinations[(size_t) destinationIndex].refusesOpening = refuses;
}

void MidiVirtualBackend::setWriteDelay (int destinationIndex, int milliseconds)
{
    std::lock_guard<std::mutex> guard (lock);
    if (destinationIndex >= 0 && destinationIndex < (int) destinations.size())
        destinations[(size_t) destinationIndex].writeDelayMs = milliseconds;
}

std::vector<std::vector<uint8_t>> MidiVirtualBackend::getReceivedMessages (int destinationIndex) const
{
    std::lock_guard<std::mutex> guard (lock);
    if (destinationIndex < 0 || destinationIndex >= (int) destinations.size())
        return {};
    return destinations[(size_t) destinationIndex].received;
}

// Counts connections through their names, so the count matches getInputPortNames.
int MidiVirtualBackend::getNumConnections (int sourceIndex) const
{
    return getInputPortNames (sourceIndex).size();
}

juce::StringArray MidiVirtualBackend::getInputPortNames (int sourceIndex) const
{
    std::lock_guard<std::mutex> guard (lock);
    juce::StringArray names;
    if (sourceIndex >= 0 && sourceIndex < (int) sources.size())
        for (auto& c : connections)
            if (c.sourceId == sources[(size_t) sourceIndex].id)
                names.add (c.portName);
    return names;
}

juce::StringArray MidiVirtualBackend::getOutputPortNames (int destinationIndex) const
{
    std::lock_guard<std::mutex> guard (lock);
    if (destinationIndex < 0 || destinationIndex >= (int) destinations.size())
        return {};
    return destinations[(size_t) destinationIndex].openPortNames;
}

juce::String MidiVirtualBackend::getClientName() const
{
    std::lock_guard<std::mutex> guard (lock);
    return clientName;
}

std::vector<MidiEndpointInfo> MidiVirtualBackend::getSources()
{
    std::lock_guard<std::mutex> guard (lock);
    std::vector<MidiEndpointInfo> result;
    for (auto& s : sources)
        result.push_back (s.info);
    return result;
}

std::vector<MidiEndpointInfo> MidiVirtualBackend::getDestinations()
{
    std::lock_guard<std::mutex> guard (lock);
    std::vector<MidiEndpointInfo> result;
    for (auto& d : destinations)
        result.push_back (d.info);
    return result;
}

void MidiVirtualBackend::setClientName (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (lock);
    clientName = name;
}

bool MidiVirtualBackend::connectSource (int index, const juce::String& portName,
                                        const std::shared_ptr<MidiInputConnection>& connection)
{
    std::lock_guard<std::mutex> guard (lock);
    // A refused source or a null connection adds nothing. Each accepted call adds its own entry,
    // even for a connection already present.
    if (index < 0 || index >= (int) sources.size() || connection == nullptr || sources[(size_t) index].refusesOpening)
        return false;

    connections.push_back ({ sources[(size_t) index].id, portName, connection });
    return true;
}

void MidiVirtualBackend::disconnectSource (const std::shared_ptr<MidiInputConnection>& connection)
{
    {
        std::lock_guard<std::mutex> guard (lock);
        // Removes only the first entry for this connection. An unknown connection leaves the list
        // unchanged but is still closed.
        for (auto it = connections.begin(); it != connections.end(); ++it)
        {
            if (it->connection == connection)
            {
                connections.erase (it);
                break;
            }
        }
    }

    // Waits for a packet being delivered on another thread.
    connection->close();
}

std::unique_ptr<MidiDestinationWriter> MidiVirtualBackend::openDestination (int index, const juce::String& portName)
{
    std::lock_guard<std::mutex> guard (lock);
    // Records the name until the Writer's destructor removes it. weak_from_this is empty unless
    // the backend is owned by a shared_ptr, and in that case the Writer's writes fail.
    if (index < 0 || index >= (int) destinations.size() || destinations[(size_t) index].refusesOpening)
        return nullptr;

    auto& d = destinations[(size_t) index];
    d.openPortNames.add (portName);
    return std::make_unique<Writer> (weak_from_this(), d.id, portName);
}

void MidiVirtualBackend::writerClosed (int destinationId, const juce::String& portName)
{
    std::lock_guard<std::mutex> guard (lock);
    const int index = findDestination (destinationId);
    if (index >= 0)
        destinations[(size_t) index].openPortNames.removeString (portName);
}

bool MidiVirtualBackend::write (int destinationId, const uint8_t* data, size_t size, std::atomic<WriteStop>& stop)
{
    MessageHandler handler;
    int delayMs = 0;
    // The message is recorded in received before the delay and the stop check, so a message
    // stopped during the delay is still listed there.
    std::vector<uint8_t> message (data, data + size);
    {
        std::lock_guard<std::mutex> guard (lock);
        const int index = findDestination (destinationId);
        if (index < 0)
            return false;   // the destination has gone

        auto& d = destinations[(size_t) index];
        d.received.push_back (message);
        // Handler and delay are copied so that both run outside the lock, and a handler may call
        // back into the backend.
        handler = d.handler;
        delayMs = d.writeDelayMs;
    }

    // A slow cable: the message reaches the far side only after the delay, whole or not at all.
    // Timed on the clock, as a busy machine stretches each of the short sleeps. It is its own
    // last piece: any stop before it is handed over keeps it from the far side.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds (delayMs);
    // With writeDelayMs 100, this sleeps in 5 ms steps until 100 ms have passed on the steady
    // clock, or until a stop is set.
    while (std::chrono::steady_clock::now() < due && ! isStopped (stop))
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    if (! commitLastPiece (stop))
        return false;

    if (handler != nullptr)
        handler (message);

    return true;
}

// Linear search by id that returns the current index or -1. The caller holds the lock.
int MidiVirtualBackend::findSource (int id) const
{
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].id == id)
            return (int) i;
    return -1;
}

// Same search over destinations. Writer::isLost and writerClosed take the lock before calling it.
int MidiVirtualBackend::findDestination (int id) const
{
    for (size_t i = 0; i < destinations.size(); ++i)
        if (destinations[i].id == id)
            return (int) i;
    return -1;
}

} // namespace platform
