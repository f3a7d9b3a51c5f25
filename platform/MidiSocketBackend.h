#pragma once

#include "platform/MidiBackend.h"
#include "platform/SysExPacer.h"

#include <thread>

namespace platform
{

// MIDI ports served by another process (an instrument simulator) over a Unix domain stream
// socket whose path QZ_MIDI_SOCKET gives. The other process listens there; we connect as a
// client when a MIDI client is created, and again when a port is opened after the
// connection was lost.
//
// Ports: exactly one source and one destination, both named by QZ_MIDI_SOCKET_NAME (default
// "Socket MIDI"). The name is both the device's and the endpoint's, so the display name is
// "<name> - <name>", e.g. "Socket MIDI - Socket MIDI". Both are listed whether or not the
// peer can be reached; opening one fails while it cannot.
//
// Wire format, the same in both directions: each complete MIDI message is one frame, its
// length as 4 bytes little-endian followed by its bytes. Nothing else crosses the socket.
// A send is complete once its frame has been written. Incoming frames of length 0 are
// ignored, and frames longer than maxFrameSize are skipped unread.
//
// QZ_MIDI_SOCKET_PACE (bytes per second; unset or 0: no pacing) writes System Exclusive
// messages as the ALSA back end does, in pieces of 256 bytes at that pace (SysExPacer): each
// piece is then a frame of its own, a part of the message, and a message given up on the way
// ends with a frame holding only its end-of-exclusive byte. Other messages stay whole.
//
// A lost connection ends the open ports like an unplugged device: their sends fail and
// nothing more arrives on them, even after a reconnection (ports opened afterwards use the
// new connection). The ports tell that they are lost, and the loss is reported as a setup change.
class MidiSocketBackend : public MidiBackend,
                          public std::enable_shared_from_this<MidiSocketBackend>
{
public:
    static constexpr const char* nameEnvironmentVariable = "QZ_MIDI_SOCKET_NAME";
    static constexpr const char* paceEnvironmentVariable = "QZ_MIDI_SOCKET_PACE";
    static constexpr const char* defaultPortName = "Socket MIDI";
    static constexpr uint32_t maxFrameSize = 1u << 20;

    // Connects nowhere yet: the first MIDI client does. An empty name takes the default.
    explicit MidiSocketBackend (const juce::String& socketPath, const juce::String& portName = {});
    ~MidiSocketBackend() override;

    static std::vector<uint8_t> makeFrame (const uint8_t* data, size_t size);

    const juce::String& getPortName() const noexcept { return portName; }
    int getBytesPerSecond() const noexcept           { return pacer.getBytesPerSecond(); }

    // Connects when not connected; true when connected afterwards.
    bool connect();

    juce::String getBackendName() const override { return "socket"; }
    bool isAvailable() const override;

    std::vector<MidiEndpointInfo> getSources() override;
    std::vector<MidiEndpointInfo> getDestinations() override;
    void clientCreated() override;
    bool connectSource (int index, const juce::String& portName, const std::shared_ptr<MidiInputConnection>&) override;
    void disconnectSource (const std::shared_ptr<MidiInputConnection>&) override;
    std::unique_ptr<MidiDestinationWriter> openDestination (int index, const juce::String& portName) override;

private:
    struct Link;
    class Writer;

    static void read (std::shared_ptr<Link>, MidiSocketBackend*);
    static void retire (const std::shared_ptr<Link>&);
    std::shared_ptr<Link> getLiveLink() const;

    const juce::String socketPath;
    const juce::String portName;
    const SysExPacer pacer;

    std::mutex connectLock;     // one connection attempt at a time
    mutable std::mutex lock;    // guards link
    std::shared_ptr<Link> link;
};

} // namespace platform
