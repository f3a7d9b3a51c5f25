#pragma once

#include "platform/MidiBackend.h"
#include "platform/MidiPacketSplitter.h"

#include <map>

namespace platform
{

// In-process MIDI ports for tests and simulations. A test creates named sources and
// destinations; what the program writes to a destination goes, whole, to that destination's
// handler (a simulated instrument), and the test delivers bytes to a source cut into packets
// as it chooses. Create it with std::make_shared. Removing a port shifts the numbers of those after it, as on a real system.
class MidiVirtualBackend : public MidiBackend,
                           public std::enable_shared_from_this<MidiVirtualBackend>
{
public:
    // Called with one whole message on the writing output's own thread; it may deliver a
    // reply at once.
    using MessageHandler = std::function<void (const std::vector<uint8_t>& message)>;

    struct Instrument
    {
        int sourceIndex;        // where the instrument's replies come from
        int destinationIndex;   // where the program's messages go to
    };

    MidiVirtualBackend();
    ~MidiVirtualBackend() override;

    juce::String getBackendName() const override { return "virtual"; }
    bool isAvailable() const override { return true; }

    int addSource (const juce::String& deviceName, const juce::String& endpointName);
    int addDestination (const juce::String& deviceName, const juce::String& endpointName, MessageHandler handler = nullptr);

    // A source and a destination of one device ("<device> - MIDI OUT", "<device> - MIDI IN").
    Instrument addInstrument (const juce::String& deviceName, MessageHandler handler);

    // As when a device is unplugged: its open ports tell that they are lost.
    bool removeSource (int index);
    bool removeDestination (int index);

    // How deliver() cuts the bytes for a source when no splitter is given (whole at first).
    void setSourceSplitter (int sourceIndex, const MidiPacketSplitter& splitter);

    // Hands the bytes to every input connected to the source, packet by packet, on the
    // calling thread. Returns the number of inputs reached.
    int deliver (int sourceIndex, const std::vector<uint8_t>& bytes);
    int deliver (int sourceIndex, const std::vector<uint8_t>& bytes, MidiPacketSplitter splitter);

    // Makes every later opening of the port fail, as with a device that is busy elsewhere.
    void setSourceRefusesOpening (int sourceIndex, bool refuses);
    void setDestinationRefusesOpening (int destinationIndex, bool refuses);

    // Holds back the completion of every write to the destination for that long.
    void setWriteDelay (int destinationIndex, int milliseconds);

    // What the program did.
    std::vector<std::vector<uint8_t>> getReceivedMessages (int destinationIndex) const;
    int getNumConnections (int sourceIndex) const;
    juce::StringArray getInputPortNames (int sourceIndex) const;
    juce::StringArray getOutputPortNames (int destinationIndex) const;
    juce::String getClientName() const;

    // MidiBackend
    std::vector<MidiEndpointInfo> getSources() override;
    std::vector<MidiEndpointInfo> getDestinations() override;
    void setClientName (const juce::String&) override;
    bool connectSource (int index, const juce::String& portName, const std::shared_ptr<MidiInputConnection>&) override;
    void disconnectSource (const std::shared_ptr<MidiInputConnection>&) override;
    std::unique_ptr<MidiDestinationWriter> openDestination (int index, const juce::String& portName) override;

private:
    class Writer;

    struct Source
    {
        int id;
        MidiEndpointInfo info;
        std::shared_ptr<MidiPacketSplitter> splitter;
        bool refusesOpening = false;
    };

    struct Destination
    {
        int id;
        MidiEndpointInfo info;
        MessageHandler handler;
        int writeDelayMs = 0;
        bool refusesOpening = false;
        std::vector<std::vector<uint8_t>> received;
        juce::StringArray openPortNames;
    };

    struct Connection
    {
        int sourceId;
        juce::String portName;
        std::shared_ptr<MidiInputConnection> connection;
    };

    bool write (int destinationId, const uint8_t* data, size_t size, std::atomic<WriteStop>& stop);
    void writerClosed (int destinationId, const juce::String& portName);
    int findSource (int id) const;
    int findDestination (int id) const;

    mutable std::mutex lock;
    int nextId = 1;
    juce::String clientName;
    std::vector<Source> sources;
    std::vector<Destination> destinations;
    std::vector<Connection> connections;
};

} // namespace platform
