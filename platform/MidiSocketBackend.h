#pragma once

#include "platform/MidiBackend.h"

#include <condition_variable>
#include <thread>

namespace platform
{

// MIDI ports served by another process (an instrument simulator) over a Unix domain stream
// socket. Every frame is: one type byte, the payload length as 4 bytes big-endian, the payload.
//
//   peer -> us  'S'  announce a source:      device name, 0x00, endpoint name (UTF-8)
//   peer -> us  'D'  announce a destination: device name, 0x00, endpoint name (UTF-8)
//   peer -> us  'R'  the first announcements are complete (empty payload)
//   peer -> us  'M'  MIDI bytes from a source: source index (1 byte), then bytes cut anywhere
//   us -> peer  'N'  our client name (UTF-8)
//   us -> peer  'M'  one whole message to a destination: destination index (1 byte), message
//
// Sources and destinations are numbered in the order announced; announcements after 'R' and
// the loss of the connection are setup changes (after a loss nothing is listed).
class MidiSocketBackend : public MidiBackend,
                          public std::enable_shared_from_this<MidiSocketBackend>
{
public:
    enum FrameType : uint8_t
    {
        announceSource = 'S',
        announceDestination = 'D',
        ready = 'R',
        midiData = 'M',
        clientName = 'N'
    };

    static constexpr uint32_t maxPayload = 1u << 24;

    // Connects and waits up to the timeout for the peer's first announcements.
    explicit MidiSocketBackend (const juce::String& socketPath, int connectTimeoutMs = 2000);
    ~MidiSocketBackend() override;

    static std::vector<uint8_t> makeFrame (uint8_t type, const std::vector<uint8_t>& payload);

    juce::String getBackendName() const override { return "socket"; }
    bool isAvailable() const override;

    std::vector<MidiEndpointInfo> getSources() override;
    std::vector<MidiEndpointInfo> getDestinations() override;
    void setClientName (const juce::String&) override;
    bool connectSource (int index, const juce::String& portName, const std::shared_ptr<MidiInputConnection>&) override;
    void disconnectSource (const std::shared_ptr<MidiInputConnection>&) override;
    std::unique_ptr<MidiDestinationWriter> openDestination (int index, const juce::String& portName) override;

private:
    class Writer;

    struct Connection
    {
        int sourceIndex;
        std::shared_ptr<MidiInputConnection> connection;
    };

    bool sendFrame (uint8_t type, const std::vector<uint8_t>& payload);
    void run();
    void handleFrame (uint8_t type, const std::vector<uint8_t>& payload);
    void lostConnection();

    int fd = -1;
    mutable std::mutex lock;
    std::condition_variable readyChanged;
    bool connected = false;
    bool announced = false;
    std::vector<MidiEndpointInfo> sources, destinations;
    std::vector<Connection> connections;

    std::mutex writeLock;   // whole frames never interleave on the socket
    std::atomic<bool> stopping { false };
    std::thread thread;
};

} // namespace platform
